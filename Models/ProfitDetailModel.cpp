#include "Models/ProfitDetailModel.h"
