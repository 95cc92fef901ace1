#include "Models/DiagnosisListModel.h"
