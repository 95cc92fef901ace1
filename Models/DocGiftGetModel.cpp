#include "Models/DocGiftGetModel.h"
