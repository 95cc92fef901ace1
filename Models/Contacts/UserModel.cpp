#include "Models/Contacts/UserModel.h"
