#include "Models/Orders/DoctorComment.h"
