#include "Models/Order_item.h"
