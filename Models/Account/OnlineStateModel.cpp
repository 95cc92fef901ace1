#include "Models/Account/OnlineStateModel.h"
