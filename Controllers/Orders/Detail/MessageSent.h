#pragma once

#include "Models/Base/BaseInfo.h"

namespace platform {
class ViewController;
}

// What both message screens do once the server has taken a message: the order's details hear of the
// new message, and a second later the screen leaves, back to the root where the order itself changed.
namespace MessageSent {

void announceAndLeave(platform::ViewController* screen, const BaseInfoPtr& response, bool toRoot);

} // namespace MessageSent
