#include "Models/Contacts/PeopleModel.h"
