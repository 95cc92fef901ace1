#include "Models/projectModel.h"
