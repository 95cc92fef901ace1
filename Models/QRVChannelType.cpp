#include "Models/QRVChannelType.h"
