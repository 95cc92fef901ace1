#include "Models/Wallet/IncomeModel.h"
