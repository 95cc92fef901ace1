#include "Models/Account/UserInfoModel.h"
