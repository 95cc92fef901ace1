#include "Models/UserModel.h"
