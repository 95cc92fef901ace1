#include "Models/ListModel.h"
