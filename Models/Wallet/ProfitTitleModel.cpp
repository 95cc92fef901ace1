#include "Models/Wallet/ProfitTitleModel.h"
