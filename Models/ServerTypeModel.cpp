#include "Models/ServerTypeModel.h"
