#include "Models/MedicineMod.h"
