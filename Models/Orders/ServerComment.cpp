#include "Models/Orders/ServerComment.h"
