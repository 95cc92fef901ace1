#include "Models/Orders/CommentsModel.h"
