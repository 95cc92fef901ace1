#include "Models/PeopleModel.h"
