#include "Models/Account/DocGiftModel.h"
