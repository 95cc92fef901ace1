#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace platform {

// A notification the app raises on this device itself, shown at once.
struct LocalNotification {
    QString body;
    QString soundName = QStringLiteral("default");
    // The device's time zone, as the notification's own.
    QString timeZone;
    QVariantMap userInfo;
    // What a click on the notification does; none offers no click.
    std::function<void()> activated;
};

// The device's notifications of the app itself.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // The desktop's notification service on the session bus; without one, notifications are dropped.
    static std::shared_ptr<LocalNotifications> createDefault();

    virtual void scheduleNow(const LocalNotification& notification) = 0;
    // Takes back the notifications still shown (the app came to the front, where they would only
    // bring it forward again).
    virtual void withdrawAll() { }
};

} // namespace platform
