#include "Models/AdviceModel.h"
