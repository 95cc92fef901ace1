#include "Models/ReferralModel.h"
