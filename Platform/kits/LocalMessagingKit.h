#pragma once

#include "Platform/kits/MessagingKit.h"

#include <QObject>

namespace platform {

// The messaging kit on this machine, with no messaging server behind it. A log-in only checks that
// the credentials are not empty and remembers the user name; the password is never kept. The
// session (user name, signed in, automatic log-in) lives in "state.json" of its folder so that an
// automatic log-in survives a restart. Application events are recorded.
class LocalMessagingKit final : public QObject, public MessagingKit {
public:
    // The app's data folder + "/messaging/".
    static QString defaultDirectory();
    explicit LocalMessagingKit(const QString& directory);

    void start(const QString& appKey, const QString& apnsCertName) override;
    void login(const QString& username, const QString& password, LoginCompletion completion) override;
    void logoff(bool unbindDeviceToken, LogoffCompletion completion) override;
    bool isLoggedIn() const override { return m_loggedIn; }
    QString currentUsername() const override { return m_loggedIn ? m_username : QString(); }
    void setAutoLoginEnabled(bool enabled) override;
    bool isAutoLoginEnabled() const override { return m_autoLogin; }
    QList<MessagingConversation> loadAllConversationsFromDatabase(bool append2Chat) override;
    void didFinishLaunchingWithOptions(const QVariant& application, const QVariantMap& launchOptions) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(
        const QVariant& application, const QByteArray& deviceToken) override;
    void applicationEvent(ApplicationEvent event, const QVariant& application) override;

    bool isStarted() const { return m_started; }
    QString appKey() const { return m_appKey; }
    QByteArray deviceToken() const { return m_deviceToken; }
    QList<ApplicationEvent> recordedEvents() const { return m_events; }
    QVariantMap launchOptions() const { return m_launchOptions; }
    QString stateFilePath() const;

private:
    void load();
    void save() const;
    void later(std::function<void()> task);
    void finishLogin(const QString& username, bool automatic, const LoginCompletion& completion);

    QString m_directory;
    QString m_appKey;
    bool m_started = false;
    bool m_busy = false;
    bool m_restoring = false; // the last run's session is coming back
    bool m_loggedIn = false;
    bool m_autoLogin = false;
    QString m_username;
    QByteArray m_deviceToken;
    QList<ApplicationEvent> m_events;
    QVariantMap m_launchOptions;
    QList<MessagingConversation> m_conversations;
};

} // namespace platform
