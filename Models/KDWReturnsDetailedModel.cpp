#include "Models/KDWReturnsDetailedModel.h"
