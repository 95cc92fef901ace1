#include "Models/DiagnosisProjectModel.h"
