#include "Models/TypeListMod.h"
