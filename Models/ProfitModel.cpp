#include "Models/ProfitModel.h"
