#include "Models/Wallet/IncomeListModel.h"
