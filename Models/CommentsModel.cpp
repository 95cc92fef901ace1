#include "Models/CommentsModel.h"
