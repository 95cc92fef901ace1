#include "Models/Orders/Order_item.h"
