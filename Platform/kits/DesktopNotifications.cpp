/*
 * Sends local notifications to the desktop's notification service over D-Bus and runs their click
 * actions. Each successful reply brings the id under which the notification's action is stored;
 * the service's signals then look that id up, and a click, a close or a withdrawal removes it. The
 * signals are subscribed to on the first notification that has an action.
 */
#include "Platform/kits/DesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace platform {

namespace {
QString notificationsInterface()
{
    return QString::fromLatin1(DesktopNotifications::kService);
}
} // namespace

DesktopNotifications::DesktopNotifications(QString connectionName, QObject* parent)
    : QObject(parent)
    , m_connectionName(std::move(connectionName))
{
}

QDBusConnection DesktopNotifications::bus() const
{
    // A named connection must already have been made under that name; the name here only looks it
    // up.
    return m_connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connectionName);
}

bool DesktopNotifications::listen(QDBusConnection& bus)
{
    if (m_listening)
        return true;
    const QString service = notificationsInterface();
    const QString path = QString::fromLatin1(kPath);
    // Counts as listening only when both subscriptions succeed. The slots are matched by their
    // signature text, so it must follow any change to their parameters.
    m_listening
        = bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)))
        && bus.connect(
            service, path, service, QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
    return m_listening;
}

void DesktopNotifications::scheduleNow(const LocalNotification& notification)
{
    QDBusConnection connection = bus();
    // Without a bus or a running service the notification is dropped silently, and nothing is
    // stored.
    if (!connection.isConnected() || !connection.interface()
        || !connection.interface()->isServiceRegistered(notificationsInterface()))
        return;
    // Subscribes before Notify is sent, so no click can come too early to be heard. If subscribing
    // fails, the notification is still shown, but without an action.
    const bool clickable = notification.activated && listen(connection);
    QDBusMessage call = QDBusMessage::createMethodCall(
        notificationsInterface(), QString::fromLatin1(kPath), notificationsInterface(), QStringLiteral("Notify"));
    QVariantMap hints;
    if (notification.soundName == QLatin1String("default"))
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), notification.soundName);
    // The default action is the click on the notification itself; its label is seldom shown.
    const QStringList actions
        = clickable ? QStringList { QString::fromLatin1(kDefaultAction), QStringLiteral("打开") } : QStringList();
    // A replaces id of 0 asks for a new notification, and a timeout of -1 leaves the duration to
    // the service.
    call << QCoreApplication::applicationName() << quint32(0) << QString() << QCoreApplication::applicationName()
         << notification.body << actions << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    // The id is known only from the reply, so the action travels in the lambda until then.
    // Notifications without an action are stored too, with an empty function, so that withdrawAll
    // can close them.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, activated = clickable ? notification.activated : std::function<void()>()](
            QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<uint> reply = *call;
            if (!reply.isError())
                m_shown.insert(reply.value(), activated);
        });
}

void DesktopNotifications::withdrawAll()
{
    if (m_shown.isEmpty())
        return;
    const QList<uint> ids = m_shown.keys();
    // Emptied before the close requests go out, so the closing signals that follow find nothing
    // left to remove.
    m_shown.clear();
    QDBusConnection connection = bus();
    for (const uint id : ids) {
        QDBusMessage close = QDBusMessage::createMethodCall(notificationsInterface(), QString::fromLatin1(kPath),
            notificationsInterface(), QStringLiteral("CloseNotification"));
        close << id;
        connection.call(close, QDBus::NoBlock);
    }
}

void DesktopNotifications::actionInvoked(uint id, const QString& action)
{
    if (action != QLatin1String(kDefaultAction))
        return;
    const auto shown = m_shown.find(id);
    // The signal reaches all clients, so an unknown id belongs to another program's notification.
    if (shown == m_shown.end() || !shown.value())
        return;
    // The service closes a clicked notification itself; one click acts once.
    const std::function<void()> activated = shown.value();
    // Copied and erased before the call, because the action may itself schedule or withdraw
    // notifications and change the hash under the iterator.
    m_shown.erase(shown);
    activated();
}

void DesktopNotifications::notificationClosed(uint id, uint)
{
    m_shown.remove(id);
}

} // namespace platform
