#include "Models/Orders/OrderModel.h"
