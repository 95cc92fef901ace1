#include "Models/GetIdentityImageModel.h"
