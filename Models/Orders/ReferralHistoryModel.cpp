#include "Models/Orders/ReferralHistoryModel.h"
