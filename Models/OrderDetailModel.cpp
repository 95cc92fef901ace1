#include "Models/OrderDetailModel.h"
