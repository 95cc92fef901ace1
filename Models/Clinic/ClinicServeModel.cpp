#include "Models/Clinic/ClinicServeModel.h"
