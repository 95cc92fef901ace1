#include "Models/Account/ManagerinfoModel.h"
