#include "Models/MemberModel.h"
