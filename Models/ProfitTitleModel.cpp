#include "Models/ProfitTitleModel.h"
