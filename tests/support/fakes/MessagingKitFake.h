#pragma once

#include "Platform/kits/MessagingKit.h"

#include <QObject>
#include <deque>

namespace fakes {

// The messaging kit of the tests: records every call and answers log-in and log-off as told.
// Unless held, answers come on the next turn of the event loop (never from inside the call), like
// the real kit; held answers wait until the test completes them.
class MessagingKitFake final : public QObject, public platform::MessagingKit {
public:
    struct LoginCall {
        QString username;
        QString password;
    };

    void start(const QString& appKey, const QString& apnsCertName) override;
    void login(const QString& username, const QString& password, LoginCompletion completion) override;
    void logoff(bool unbindDeviceToken, LogoffCompletion completion) override;
    bool isLoggedIn() const override { return loggedIn; }
    QString currentUsername() const override { return loggedIn ? username : QString(); }
    void setAutoLoginEnabled(bool enabled) override;
    bool isAutoLoginEnabled() const override { return autoLogin; }
    QList<platform::MessagingConversation> loadAllConversationsFromDatabase(bool append2Chat) override;
    void didFinishLaunchingWithOptions(const QVariant& application, const QVariantMap& launchOptions) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(
        const QVariant& application, const QByteArray& deviceToken) override;
    void applicationEvent(platform::ApplicationEvent event, const QVariant& application) override;

    // How the next log-ins are answered: by default success with the given user name. An answer
    // with an error leaves the state as it was.
    void answerLoginsWith(
        std::optional<platform::MessagingLoginInfo> info, std::optional<platform::MessagingError> error);
    void answerLoginsWithSuccess();
    void answerLogoffsWith(std::optional<platform::MessagingError> error) { m_logoffAnswer = std::move(error); }
    void setHoldCompletions(bool hold) { m_hold = hold; }
    int pendingLogins() const { return int(m_pendingLogins.size()); }
    int pendingLogoffs() const { return int(m_pendingLogoffs.size()); }
    // Completes the oldest held call, now.
    void completeLogin(
        const std::optional<platform::MessagingLoginInfo>& info, const std::optional<platform::MessagingError>& error);
    void completeLogoff(const std::optional<platform::MessagingError>& error);
    // Calls the chat manager's delegates, now.
    void notify(const std::function<void(platform::ChatManagerDelegate&)>& call) { notifyDelegates(call); }

    // What was asked.
    int startCount = 0;
    QString appKey;
    QString apnsCertName;
    QList<LoginCall> loginCalls;
    QList<bool> logoffCalls; // the unbind flag of each
    QList<bool> autoLoginCalls;
    QList<bool> loadConversationCalls; // the append2Chat flag of each
    QList<platform::ApplicationEvent> events;
    QList<QVariant> eventObjects;
    QList<QVariantMap> launchOptions;
    QList<QByteArray> deviceTokens;

    // The kit's state; tests may set it directly.
    bool loggedIn = false;
    bool autoLogin = false;
    QString username;
    QList<platform::MessagingConversation> conversations;

private:
    struct PendingLogin {
        QString username;
        LoginCompletion completion;
    };
    void applyLogin(const QString& requested, const std::optional<platform::MessagingLoginInfo>& info,
        const std::optional<platform::MessagingError>& error, const LoginCompletion& completion);
    void applyLogoff(const std::optional<platform::MessagingError>& error, const LogoffCompletion& completion);

    bool m_hold = false;
    bool m_answerSuccess = true;
    std::optional<platform::MessagingLoginInfo> m_loginInfo;
    std::optional<platform::MessagingError> m_loginError;
    std::optional<platform::MessagingError> m_logoffAnswer;
    std::deque<PendingLogin> m_pendingLogins;
    std::deque<LogoffCompletion> m_pendingLogoffs;
};

} // namespace fakes
