#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// The push-notification kit and the application's side of remote notifications: the kinds of
// notification asked for, the device token, the registration id the service pushes to, the
// hand-over of received notifications, and the application's badge.
class PushKit {
public:
    // Kinds of remote notification, combined as a mask (badge | sound | alert = 7).
    enum NotificationType : int { Badge = 1 << 0, Sound = 1 << 1, Alert = 1 << 2 };
    static constexpr int kAllNotificationTypes = Badge | Sound | Alert;

    using DeviceTokenHandler = std::function<void(const QByteArray& deviceToken)>;
    using RegistrationFailureHandler = std::function<void(const QString& reason)>;

    virtual ~PushKit() = default;
    // The kit on this machine: no push service reaches it (pushes come in through the command
    // channel); the registration id is the configuration's [kits] push_registration_id.
    static std::shared_ptr<PushKit> createDefault();

    // Asks for remote notifications of these kinds (no categories). The outcome comes later, on the
    // GUI thread, to the handlers below: a device token, or the reason there is none.
    virtual void registerForRemoteNotificationTypes(int types) = 0;
    void setRegistrationHandlers(DeviceTokenHandler didRegister, RegistrationFailureHandler didFail)
    {
        m_didRegister = std::move(didRegister);
        m_didFail = std::move(didFail);
    }

    virtual void setupWithOption(const QVariantMap& launchOptions) = 0;
    virtual void registerDeviceToken(const QByteArray& deviceToken) = 0;
    // The id the service addresses pushes to; none while the kit has none (callers then leave the
    // `device_id` pair out).
    virtual std::optional<QString> registrationID() const = 0;
    // A received remote notification handed over to the kit.
    virtual void handleRemoteNotification(const QJsonObject& payload) = 0;

    // The number on the application's icon; 0 removes it.
    virtual void setApplicationIconBadgeNumber(int number) = 0;
    virtual int applicationIconBadgeNumber() const = 0;
    virtual void cancelAllLocalNotifications() = 0;

protected:
    void reportDeviceToken(const QByteArray& token)
    {
        if (m_didRegister)
            m_didRegister(token);
    }
    void reportRegistrationFailure(const QString& reason)
    {
        if (m_didFail)
            m_didFail(reason);
    }

private:
    DeviceTokenHandler m_didRegister;
    RegistrationFailureHandler m_didFail;
};

} // namespace platform
