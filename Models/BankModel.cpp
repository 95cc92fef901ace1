#include "Models/BankModel.h"
