#include "Models/Account/DoctorInfoModel.h"
