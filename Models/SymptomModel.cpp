#include "Models/SymptomModel.h"
