#include "Models/Messages/MessageListModel.h"
