#include "Models/ServerComment.h"
