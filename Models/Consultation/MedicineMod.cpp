#include "Models/Consultation/MedicineMod.h"
