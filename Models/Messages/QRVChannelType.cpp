#include "Models/Messages/QRVChannelType.h"
