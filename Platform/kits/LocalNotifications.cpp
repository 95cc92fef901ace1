/*
 * Supplies DesktopNotifications as the default, seen by callers only through the
 * LocalNotifications interface.
 */
#include "Platform/kits/LocalNotifications.h"

#include "Platform/kits/DesktopNotifications.h"

namespace platform {

std::shared_ptr<LocalNotifications> LocalNotifications::createDefault()
{
    return std::make_shared<DesktopNotifications>();
}

} // namespace platform
