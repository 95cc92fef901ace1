#include "Models/ClinicServeModel.h"
