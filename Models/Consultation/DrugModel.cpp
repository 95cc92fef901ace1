#include "Models/Consultation/DrugModel.h"
