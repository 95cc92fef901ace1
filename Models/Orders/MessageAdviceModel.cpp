#include "Models/Orders/MessageAdviceModel.h"
