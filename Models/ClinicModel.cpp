#include "Models/ClinicModel.h"
