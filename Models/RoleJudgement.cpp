#include "Models/RoleJudgement.h"
