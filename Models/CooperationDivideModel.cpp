#include "Models/CooperationDivideModel.h"
