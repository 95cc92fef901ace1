#include "Models/Consultation/Tenant.h"
