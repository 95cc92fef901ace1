#include "Models/Account/DocGiftGetModel.h"
