#include "Models/Messages/ImageMod.h"
