#include "support/fakes/MessagingKitFake.h"

namespace fakes {

using platform::MessagingError;
using platform::MessagingLoginInfo;

void MessagingKitFake::start(const QString& key, const QString& certName)
{
    ++startCount;
    appKey = key;
    apnsCertName = certName;
}

void MessagingKitFake::answerLoginsWith(std::optional<MessagingLoginInfo> info, std::optional<MessagingError> error)
{
    m_answerSuccess = false;
    m_loginInfo = std::move(info);
    m_loginError = std::move(error);
}

void MessagingKitFake::answerLoginsWithSuccess()
{
    m_answerSuccess = true;
    m_loginInfo.reset();
    m_loginError.reset();
}

void MessagingKitFake::login(const QString& name, const QString& password, LoginCompletion completion)
{
    loginCalls << LoginCall { name, password };
    if (m_hold) {
        m_pendingLogins.push_back({ name, std::move(completion) });
        return;
    }
    const auto info = m_answerSuccess ? std::optional<MessagingLoginInfo>(MessagingLoginInfo { name }) : m_loginInfo;
    const auto error = m_answerSuccess ? std::nullopt : m_loginError;
    QMetaObject::invokeMethod(
        this,
        [this, name, info, error, completion = std::move(completion)] { applyLogin(name, info, error, completion); },
        Qt::QueuedConnection);
}

void MessagingKitFake::completeLogin(
    const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>& error)
{
    if (m_pendingLogins.empty())
        return;
    PendingLogin pending = std::move(m_pendingLogins.front());
    m_pendingLogins.pop_front();
    applyLogin(pending.username, info, error, pending.completion);
}

void MessagingKitFake::applyLogin(const QString& requested, const std::optional<MessagingLoginInfo>& info,
    const std::optional<MessagingError>& error, const LoginCompletion& completion)
{
    if (info && !error) {
        loggedIn = true;
        username = info->username.isEmpty() ? requested : info->username;
    }
    if (completion)
        completion(info, error);
}

void MessagingKitFake::logoff(bool unbindDeviceToken, LogoffCompletion completion)
{
    logoffCalls << unbindDeviceToken;
    if (m_hold) {
        m_pendingLogoffs.push_back(std::move(completion));
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, error = m_logoffAnswer, completion = std::move(completion)] { applyLogoff(error, completion); },
        Qt::QueuedConnection);
}

void MessagingKitFake::completeLogoff(const std::optional<MessagingError>& error)
{
    if (m_pendingLogoffs.empty())
        return;
    LogoffCompletion completion = std::move(m_pendingLogoffs.front());
    m_pendingLogoffs.pop_front();
    applyLogoff(error, completion);
}

void MessagingKitFake::applyLogoff(const std::optional<MessagingError>& error, const LogoffCompletion& completion)
{
    if (!error) {
        loggedIn = false;
        username.clear();
    }
    if (completion)
        completion(error);
}

void MessagingKitFake::setAutoLoginEnabled(bool enabled)
{
    autoLoginCalls << enabled;
    autoLogin = enabled;
}

QList<platform::MessagingConversation> MessagingKitFake::loadAllConversationsFromDatabase(bool append2Chat)
{
    loadConversationCalls << append2Chat;
    return conversations;
}

void MessagingKitFake::didFinishLaunchingWithOptions(const QVariant&, const QVariantMap& options)
{
    launchOptions << options;
}

void MessagingKitFake::didRegisterForRemoteNotificationsWithDeviceToken(const QVariant&, const QByteArray& token)
{
    deviceTokens << token;
}

void MessagingKitFake::applicationEvent(platform::ApplicationEvent event, const QVariant& application)
{
    events << event;
    eventObjects << application;
}

} // namespace fakes
