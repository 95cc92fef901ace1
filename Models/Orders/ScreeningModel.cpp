#include "Models/Orders/ScreeningModel.h"
