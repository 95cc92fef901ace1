#include "Models/Messages/MsgListModel.h"
