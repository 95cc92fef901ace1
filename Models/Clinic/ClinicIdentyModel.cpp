#include "Models/Clinic/ClinicIdentyModel.h"
