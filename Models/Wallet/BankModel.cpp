#include "Models/Wallet/BankModel.h"
