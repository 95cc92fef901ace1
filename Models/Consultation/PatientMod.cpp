#include "Models/Consultation/PatientMod.h"
