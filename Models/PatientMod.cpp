#include "Models/PatientMod.h"
