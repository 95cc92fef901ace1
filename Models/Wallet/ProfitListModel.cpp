#include "Models/Wallet/ProfitListModel.h"
