#include "Models/Orders/PrescriptionModel.h"
