#include "Models/DocSevListModel.h"
