#include "Models/Orders/PatientModel.h"
