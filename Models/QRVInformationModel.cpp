#include "Models/QRVInformationModel.h"
