#include "Models/Orders/DiagnosisListModel.h"
