#include "Models/Orders/ReferralModel.h"
