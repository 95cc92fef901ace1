#include "Models/DrugModel.h"
