#include "Models/DoctorComment.h"
