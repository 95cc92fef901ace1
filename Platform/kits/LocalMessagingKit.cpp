/*
 * Keeps a messaging session on this machine and reports its changes to completions and delegates.
 * The constructor loads the last state, and start() must accept an app key before login() can
 * succeed; it may also bring the last session back. Logging in, restoring and logging off share
 * m_busy, so one runs at a time. Their results are queued through later() and so arrive after the
 * call has returned. save() writes the state file after each such change.
 */
#include "Platform/kits/LocalMessagingKit.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {
bool isValidAppKey(const QString& key)
{
    // One "#" must part two non-empty names: "shop#app" passes, while "shop" and "a#b#c" do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]+#[A-Za-z0-9_.-]+$"));
    return pattern.match(key).hasMatch();
}
} // namespace

QString LocalMessagingKit::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/messaging/");
}

LocalMessagingKit::LocalMessagingKit(const QString& directory)
    : m_directory(directory)
{
    load();
}

QString LocalMessagingKit::stateFilePath() const
{
    return QDir(m_directory).filePath(QStringLiteral("state.json"));
}

void LocalMessagingKit::load()
{
    QFile file(stateFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged file is a signed-out kit, never a failed start.
    const QJsonObject state = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    m_username = state.value(QStringLiteral("username")).toString();
    m_autoLogin = state.value(QStringLiteral("autoLogin")).toBool();
    m_appKey = state.value(QStringLiteral("appKey")).toString();
    // Signed in only once started: a restored session needs the same key and automatic log-in.
    m_loggedIn = false;
    // A name saved without a session must not be restored by start(), which takes a non-empty name
    // as a sign of one.
    if (!state.value(QStringLiteral("loggedIn")).toBool())
        m_username.clear();
}

void LocalMessagingKit::save() const
{
    if (!QDir().mkpath(m_directory))
        return;
    QJsonObject state;
    state.insert(QStringLiteral("appKey"), m_appKey);
    state.insert(QStringLiteral("username"), m_username);
    // A save while the restore is still queued would otherwise record a signed-out kit and lose
    // the session for the next run.
    state.insert(QStringLiteral("loggedIn"), m_loggedIn || m_restoring);
    state.insert(QStringLiteral("autoLogin"), m_autoLogin);
    // QSaveFile replaces the old file only on commit(), so an interrupted write leaves the
    // previous state intact.
    QSaveFile file(stateFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Set before any content is written, so the user name is never in a file with wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(state).toJson(QJsonDocument::Compact));
    file.commit();
}

void LocalMessagingKit::later(std::function<void()> task)
{
    // Runs the task from the event loop of the kit's thread; tasks still queued when the kit is
    // destroyed are dropped, so capturing this is sound.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void LocalMessagingKit::start(const QString& appKey, const QString& apnsCertName)
{
    Q_UNUSED(apnsCertName) // no push certificate on this machine
    if (!isValidAppKey(appKey)) {
        m_started = false;
        return;
    }
    // Has to be worked out before m_appKey is overwritten below, because it compares the new key
    // with the saved one.
    const bool restore = !m_username.isEmpty() && m_autoLogin && appKey == m_appKey && !m_loggedIn && !m_busy;
    m_appKey = appKey;
    m_started = true;
    if (!restore) {
        // A session in place, or an operation under way, keeps its name.
        if (!m_loggedIn && !m_busy)
            m_username.clear(); // a session of another key, or without automatic log-in, is over
        return;
    }
    // The session of the last run comes back on its own, as the hosted service's kit does it.
    m_busy = true;
    m_restoring = true;
    const QString username = m_username;
    later([this, username] { finishLogin(username, true, {}); });
}

// The checks go in order: not started, busy, then empty credentials. Trimming serves only the
// test, so "  " is refused but " bob " is kept with its spaces. A kit already signed in is not
// refused; the new user replaces the old one.
void LocalMessagingKit::login(const QString& username, const QString& password, LoginCompletion completion)
{
    std::optional<MessagingError> refusal;
    if (!m_started)
        refusal = MessagingError { kMessagingErrorInvalidAppKey, QStringLiteral("the kit is not started") };
    else if (m_busy)
        refusal = MessagingError { kMessagingErrorOperationUnderWay, QStringLiteral("an operation is under way") };
    else if (username.trimmed().isEmpty() || password.isEmpty())
        refusal = MessagingError { kMessagingErrorInvalidCredentials, QStringLiteral("empty user name or password") };
    if (refusal) {
        later([completion = std::move(completion), error = *refusal] {
            if (completion)
                completion(std::nullopt, error);
        });
        return;
    }
    m_busy = true;
    later([this, username, completion = std::move(completion)] { finishLogin(username, false, completion); });
}

void LocalMessagingKit::finishLogin(const QString& username, bool automatic, const LoginCompletion& completion)
{
    // The flags are cleared and the state saved before anyone is told, so a callback may start the
    // next operation at once.
    m_busy = false;
    m_restoring = false;
    m_loggedIn = true;
    m_username = username;
    save();
    const MessagingLoginInfo info { username };
    if (completion)
        completion(info, std::nullopt);
    notifyDelegates([&](ChatManagerDelegate& d) {
        if (automatic)
            d.didAutoLoginWithInfo(info, std::nullopt);
        else
            d.didLoginWithInfo(info, std::nullopt);
    });
    // A token that came before the log-in is reported as bound now. The log-in state is read again
    // because callbacks have run in between.
    if (!m_deviceToken.isEmpty() && m_loggedIn)
        notifyDelegates([](ChatManagerDelegate& d) { d.didBindDeviceWithError(std::nullopt); });
}

// Logging off while signed out also succeeds. The device token stays unless unbinding is asked
// for, so the next log-in reports it as bound again.
void LocalMessagingKit::logoff(bool unbindDeviceToken, LogoffCompletion completion)
{
    if (m_busy) {
        later([completion = std::move(completion)] {
            if (completion)
                completion(
                    MessagingError { kMessagingErrorOperationUnderWay, QStringLiteral("an operation is under way") });
        });
        return;
    }
    m_busy = true;
    later([this, unbindDeviceToken, completion = std::move(completion)] {
        m_busy = false;
        m_loggedIn = false;
        m_username.clear();
        if (unbindDeviceToken)
            m_deviceToken.clear();
        // Records an empty name and no session, so the next start() restores nothing; the
        // automatic log-in setting is kept.
        save();
        if (completion)
            completion(std::nullopt);
        notifyDelegates([](ChatManagerDelegate& d) { d.didLogoffWithError(std::nullopt); });
    });
}

void LocalMessagingKit::setAutoLoginEnabled(bool enabled)
{
    m_autoLogin = enabled;
    save();
}

QList<MessagingConversation> LocalMessagingKit::loadAllConversationsFromDatabase(bool append2Chat)
{
    Q_UNUSED(append2Chat) // no chat manager list to append to before the chat screens exist
    return m_loggedIn ? m_conversations : QList<MessagingConversation>();
}

void LocalMessagingKit::didFinishLaunchingWithOptions(const QVariant& application, const QVariantMap& launchOptions)
{
    Q_UNUSED(application)
    m_launchOptions = launchOptions;
}

void LocalMessagingKit::didRegisterForRemoteNotificationsWithDeviceToken(
    const QVariant& application, const QByteArray& deviceToken)
{
    Q_UNUSED(application)
    m_deviceToken = deviceToken;
    // Without a session the token is only stored, and finishLogin() reports it later.
    if (m_loggedIn && !deviceToken.isEmpty())
        later([this] {
            // Checked again because a log-off queued earlier may have run first.
            if (m_loggedIn && !m_deviceToken.isEmpty())
                notifyDelegates([](ChatManagerDelegate& d) { d.didBindDeviceWithError(std::nullopt); });
        });
}

void LocalMessagingKit::applicationEvent(ApplicationEvent event, const QVariant& application)
{
    Q_UNUSED(application)
    // The life cycle repeats for the whole run; the last few events are enough to look at.
    constexpr qsizetype kKept = 50;
    m_events << event;
    if (m_events.size() > kKept)
        m_events.removeFirst();
    // Leaving the foreground may be the last chance to write before the process goes.
    if (event == ApplicationEvent::DidEnterBackground || event == ApplicationEvent::WillTerminate)
        save();
}

} // namespace platform
