#include "Models/Orders/AdviceModel.h"
