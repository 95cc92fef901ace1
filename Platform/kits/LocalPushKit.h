#pragma once

#include "Platform/kits/PushKit.h"

#include <QList>
#include <QObject>

namespace platform {

// The push kit on this machine. No remote-notification service reaches a desktop, so a
// registration always ends in the failure handler; pushes arrive through the command channel
// (`quordoctor --push '<json>'`) and are recorded when handed over. The registration id is read
// from the configuration at each call, so a changed configuration is seen at once.
class LocalPushKit final : public QObject, public PushKit {
public:
    static constexpr auto kRegistrationIdKey = "kits/push_registration_id";

    void registerForRemoteNotificationTypes(int types) override;
    void setupWithOption(const QVariantMap& launchOptions) override;
    void registerDeviceToken(const QByteArray& deviceToken) override;
    std::optional<QString> registrationID() const override;
    void handleRemoteNotification(const QJsonObject& payload) override;
    void setApplicationIconBadgeNumber(int number) override { m_badge = qMax(0, number); }
    int applicationIconBadgeNumber() const override { return m_badge; }
    void cancelAllLocalNotifications() override { }

    int registeredTypes() const { return m_types; }
    QVariantMap launchOptions() const { return m_launchOptions; }
    QList<QJsonObject> handledNotifications() const { return m_handled; }

private:
    int m_types = 0;
    int m_badge = 0;
    QVariantMap m_launchOptions;
    QByteArray m_deviceToken;
    QList<QJsonObject> m_handled;
};

} // namespace platform
