#include "Models/Contacts/QRVUserModel.h"
