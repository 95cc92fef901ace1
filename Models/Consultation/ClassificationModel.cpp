#include "Models/Consultation/ClassificationModel.h"
