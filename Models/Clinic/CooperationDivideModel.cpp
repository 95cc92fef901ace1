#include "Models/Clinic/CooperationDivideModel.h"
