#include "Models/Services/PublicModel.h"
