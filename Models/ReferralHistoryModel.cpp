#include "Models/ReferralHistoryModel.h"
