#include "Models/Orders/ClinicComment.h"
