#include "Models/Messages/ListMod.h"
