#include "Models/IncomeListModel.h"
