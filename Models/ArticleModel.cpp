#include "Models/ArticleModel.h"
