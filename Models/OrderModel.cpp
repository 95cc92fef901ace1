#include "Models/OrderModel.h"
