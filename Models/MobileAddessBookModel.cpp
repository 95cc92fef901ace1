#include "Models/MobileAddessBookModel.h"
