#include "Models/ImageMod.h"
