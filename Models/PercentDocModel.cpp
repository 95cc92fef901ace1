#include "Models/PercentDocModel.h"
