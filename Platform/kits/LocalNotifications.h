#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

namespace platform {

// A notification the app raises on this device itself, shown at once.
struct LocalNotification {
    QString body;
    QString soundName = QStringLiteral("default");
    // The device's time zone, as the notification's own.
    QString timeZone;
    QVariantMap userInfo;
};

// The device's notifications of the app itself.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // The desktop's notification service on the session bus; without one, notifications are dropped.
    static std::shared_ptr<LocalNotifications> createDefault();

    virtual void scheduleNow(const LocalNotification& notification) = 0;
};

} // namespace platform
