#include "Models/OnlineStateModel.h"
