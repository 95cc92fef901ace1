#include "Models/MessageListModel.h"
