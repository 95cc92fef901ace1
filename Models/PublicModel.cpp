#include "Models/PublicModel.h"
