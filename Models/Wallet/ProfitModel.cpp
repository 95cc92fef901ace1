#include "Models/Wallet/ProfitModel.h"
