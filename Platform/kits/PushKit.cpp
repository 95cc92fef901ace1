/*
 * Makes LocalPushKit the default implementation, handed out as a fresh instance.
 */
#include "Platform/kits/PushKit.h"

#include "Platform/kits/LocalPushKit.h"

namespace platform {

std::shared_ptr<PushKit> PushKit::createDefault()
{
    return std::make_shared<LocalPushKit>();
}

} // namespace platform
