#pragma once

#include "Platform/kits/LocalNotifications.h"

#include <QHash>
#include <QObject>
#include <QString>

class QDBusConnection;

namespace platform {

// The freedesktop notification service (org.freedesktop.Notifications) over D-Bus: Notify(app,
// replaces, icon, summary, body, actions, hints, timeout). A notification with a click action offers
// the service's "default" action; the service tells of the click (ActionInvoked) and of the
// notification's end (NotificationClosed) by signals to every client, so only our own ids count.
class DesktopNotifications final : public QObject, public LocalNotifications {
    Q_OBJECT
public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";
    static constexpr auto kDefaultAction = "default";

    // `connectionName` names a connection made with QDBusConnection::connectToBus (tests play the
    // service on a private bus); empty means the session bus. The bus is reached at the first
    // notification only.
    explicit DesktopNotifications(QString connectionName = {}, QObject* parent = nullptr);

    void scheduleNow(const LocalNotification& notification) override;
    void withdrawAll() override;
    // The notifications the service has shown and not yet closed.
    int shownCount() const { return int(m_shown.size()); }

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    QDBusConnection bus() const;
    bool listen(QDBusConnection& bus);

    QString m_connectionName;
    bool m_listening = false;
    // The notifications shown and not yet closed, with their click actions (empty for none).
    QHash<uint, std::function<void()>> m_shown;
};

} // namespace platform
