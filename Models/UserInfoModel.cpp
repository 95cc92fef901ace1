#include "Models/UserInfoModel.h"
