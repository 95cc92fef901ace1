#include "Models/ManagerinfoModel.h"
