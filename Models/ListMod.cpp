#include "Models/ListMod.h"
