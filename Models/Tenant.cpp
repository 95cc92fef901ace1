#include "Models/Tenant.h"
