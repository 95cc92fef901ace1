#include "Models/Messages/ArticleModel.h"
