#include "Models/ScreeningModel.h"
