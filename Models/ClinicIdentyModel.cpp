#include "Models/ClinicIdentyModel.h"
