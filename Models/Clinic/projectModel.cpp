#include "Models/Clinic/projectModel.h"
