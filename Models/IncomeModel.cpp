#include "Models/IncomeModel.h"
