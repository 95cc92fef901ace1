#include "Models/DoctorInfoModel.h"
