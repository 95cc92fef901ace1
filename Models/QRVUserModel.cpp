#include "Models/QRVUserModel.h"
