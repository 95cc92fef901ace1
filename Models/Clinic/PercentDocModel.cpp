#include "Models/Clinic/PercentDocModel.h"
