#pragma once

#include "Platform/kits/CallKit.h"

#include <QUrl>

class QNetworkAccessManager;
class QTimer;

namespace platform {

// The call kit on this machine. The hosted call service is played by the local stand-in service,
// reached at the access entry given to the log-in (an http address on loopback): the kit logs in
// there, then follows its account's events, which the stand-in's control paths raise as the other
// party. Its own call screen is not drawn: answer() and hangUp() stand for the buttons of it.
class LocalCallKit final : public CallKit {
    Q_OBJECT
public:
    static constexpr int kFollowIntervalMs = 1000;

    LocalCallKit();
    ~LocalCallKit() override;

    bool start(const QString& applicationKey) override;
    bool isStarted() const override { return m_started; }

    void setUpLoginManager() override { }
    void setLoginDelegate(CallKitLoginDelegate* delegate) override { m_loginDelegate = delegate; }
    bool login(const QString& account, const QString& password, const QString& accessEntry) override;
    void logout() override;
    bool isLoggedIn() const { return m_loggedIn; }

    void setPushPayloadTemplate(const QJsonObject& payloadTemplate, int expiration) override;
    void handleLaunchOptions(const QVariantMap&) override { }
    void registerForRemoteNotifications(
        const QStringList& types, const QList<CallNotificationCategory>& categories) override;
    void handleRemoteNotification(const QJsonObject&) override { }
    void setDeviceToken(const QByteArray&) override { }

    void setUpCallManager() override { }
    void applicationActive() override { }
    void keepAlive() override;
    bool callNumber(const QString& number, bool video) override;
    void ringing(qint64 callId) override { (void)callId; }
    void setRingtone(const QString& soundFile) override { m_ringtone = soundFile; }
    QString localized(const QString& key) const override;

    void setUpDrawingManager(CallKitDrawingDelegate* delegate) override { m_drawingDelegate = delegate; }
    void setFloatingWindowShown(bool shown) override { m_floating = shown; }

    // The kit's call screen.
    void answer(qint64 callId);
    void hangUp(qint64 callId);

private:
    void send(const QString& path, QList<std::pair<QString, QString>> fields,
        std::function<void(int status, const QJsonObject& data)> done);
    void follow();
    void post(const char* name, const QJsonObject& call);

    bool m_started = false;
    bool m_loggedIn = false;
    QUrl m_entry;
    QString m_account;
    QString m_password;
    QString m_ringtone;
    bool m_floating = false;
    bool m_following = false;
    CallKitLoginDelegate* m_loginDelegate = nullptr;
    CallKitDrawingDelegate* m_drawingDelegate = nullptr;
    QNetworkAccessManager* m_nam = nullptr;
    QTimer* m_followTimer = nullptr;
};

} // namespace platform
