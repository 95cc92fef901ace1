#include "Models/ProfitListModel.h"
