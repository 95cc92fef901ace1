#pragma once

#include "Platform/kits/PushKit.h"

#include <QList>

namespace fakes {

// The push kit of the tests: records every call; the registration id is whatever the test sets
// (none by default), and the outcome of a registration is reported only when the test says.
class PushKitFake final : public platform::PushKit {
public:
    void registerForRemoteNotificationTypes(int types) override { registeredTypes << types; }
    void setupWithOption(const QVariantMap& options) override { setupOptions << options; }
    void registerDeviceToken(const QByteArray& token) override { deviceTokens << token; }
    std::optional<QString> registrationID() const override { return registrationId; }
    void handleRemoteNotification(const QJsonObject& payload) override { handled << payload; }
    void setApplicationIconBadgeNumber(int number) override
    {
        badge = number;
        badgeSets << number;
    }
    int applicationIconBadgeNumber() const override { return badge; }
    void cancelAllLocalNotifications() override { ++cancelLocalNotificationsCount; }

    // The platform's answer to a registration, now.
    void simulateDidRegister(const QByteArray& token) { reportDeviceToken(token); }
    void simulateDidFailToRegister(const QString& reason) { reportRegistrationFailure(reason); }

    std::optional<QString> registrationId;
    QList<int> registeredTypes;
    QList<QVariantMap> setupOptions;
    QList<QByteArray> deviceTokens;
    QList<QJsonObject> handled;
    int badge = 0;
    QList<int> badgeSets;
    int cancelLocalNotificationsCount = 0;
};

} // namespace fakes
