#include "Models/ClinicComment.h"
