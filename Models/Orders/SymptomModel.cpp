#include "Models/Orders/SymptomModel.h"
