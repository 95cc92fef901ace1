#include "Models/PrescriptionModel.h"
