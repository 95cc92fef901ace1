#include "Models/Base/RoleJudgement.h"
