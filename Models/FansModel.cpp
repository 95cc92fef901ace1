#include "Models/FansModel.h"
