#include "Models/Services/ServerTypeModel.h"
