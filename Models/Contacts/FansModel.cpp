#include "Models/Contacts/FansModel.h"
