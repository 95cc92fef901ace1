#include "Models/Orders/MemberModel.h"
