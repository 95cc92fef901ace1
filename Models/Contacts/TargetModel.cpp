#include "Models/Contacts/TargetModel.h"
