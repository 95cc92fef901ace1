#include "Models/DivideModel.h"
