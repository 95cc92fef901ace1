#include "Models/Services/DocSevListModel.h"
