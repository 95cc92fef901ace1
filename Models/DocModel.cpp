#include "Models/DocModel.h"
