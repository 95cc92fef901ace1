#include "Models/Clinic/DocModel.h"
