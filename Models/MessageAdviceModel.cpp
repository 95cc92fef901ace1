#include "Models/MessageAdviceModel.h"
