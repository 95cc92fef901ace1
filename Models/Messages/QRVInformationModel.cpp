#include "Models/Messages/QRVInformationModel.h"
