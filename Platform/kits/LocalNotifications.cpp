#include "Platform/kits/LocalNotifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimeZone>

namespace platform {

namespace {

constexpr auto kNotificationsService = "org.freedesktop.Notifications";

// The freedesktop notification service: Notify(app, replaces, icon, summary, body, actions, hints,
// timeout), sent without waiting for its answer.
class DesktopNotifications final : public LocalNotifications {
public:
    void scheduleNow(const LocalNotification& notification) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()
            || !bus.interface()->isServiceRegistered(QString::fromLatin1(kNotificationsService)))
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kNotificationsService),
            QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("Notify"));
        QVariantMap hints;
        if (notification.soundName == QLatin1String("default"))
            hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
        else if (!notification.soundName.isEmpty())
            hints.insert(QStringLiteral("sound-name"), notification.soundName);
        call << QCoreApplication::applicationName() << quint32(0) << QString() << QCoreApplication::applicationName()
             << notification.body << QStringList() << hints << qint32(-1);
        bus.asyncCall(call);
    }
};

} // namespace

std::shared_ptr<LocalNotifications> LocalNotifications::createDefault()
{
    return std::make_shared<DesktopNotifications>();
}

} // namespace platform
