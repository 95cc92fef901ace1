#include "Models/ClassificationModel.h"
