#include "Models/DocGiftModel.h"
