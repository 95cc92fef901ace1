#include "Models/Contacts/MobileAddessBookModel.h"
