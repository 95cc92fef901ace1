#include "Models/Clinic/DiagnosisProjectModel.h"
