#include "Models/Contacts/ListModel.h"
