#include "Models/PatientModel.h"
