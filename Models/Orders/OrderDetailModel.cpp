#include "Models/Orders/OrderDetailModel.h"
