#pragma once

#include "Platform/kits/LocalNotifications.h"

#include <QList>

namespace fakes {

// Records the notifications the app raises.
class LocalNotificationsFake final : public platform::LocalNotifications {
public:
    void scheduleNow(const platform::LocalNotification& notification) override { shown << notification; }

    QList<platform::LocalNotification> shown;
};

} // namespace fakes
