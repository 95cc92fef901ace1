#include "Models/MsgListModel.h"
