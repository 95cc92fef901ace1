#include "Models/TargetModel.h"
