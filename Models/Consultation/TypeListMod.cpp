#include "Models/Consultation/TypeListMod.h"
