#include "Models/Wallet/KDWReturnsDetailedModel.h"
