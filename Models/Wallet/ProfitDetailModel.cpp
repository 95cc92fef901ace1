#include "Models/Wallet/ProfitDetailModel.h"
