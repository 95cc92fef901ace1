/*
 * Runs one chat account over an XMPP session and hands each area of work, such as groups, history
 * or sending, to a part built on that session. Control starts with start(), which restores the
 * saved account or waits for login(); both open the session, whose events come back to onConnected
 * or onDisconnected, and finishLogin closes every sign-in. m_busy marks a sign-in under way,
 * m_restoring one begun by start(), and m_loggedIn an account that stays signed in even while the
 * connection is down. These flags decide whether a lost connection ends a sign-in, signs the
 * account out or is retried. A small state file carries the account from one run to the next,
 * while its password lives in the keychain.
 */
#include "Platform/kits/XmppMessagingKit.h"

#include "Platform/Keychain.h"
#include "Platform/PrivateFiles.h"
#include "Platform/Services.h"
#include "Platform/kits/xmpp/Attachments.h"
#include "Platform/kits/xmpp/Chatrooms.h"
#include "Platform/kits/xmpp/Groups.h"
#include "Platform/kits/xmpp/History.h"
#include "Platform/kits/xmpp/Inbox.h"
#include "Platform/kits/xmpp/Outbox.h"
#include "Platform/kits/xmpp/PublicGroups.h"
#include "Platform/kits/xmpp/Receipts.h"
#include "Platform/kits/xmpp/Rooms.h"
#include "Platform/kits/xmpp/Roster.h"
#include "Platform/kits/xmpp/Wire.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace platform {

namespace {

// Accepts two non-empty halves joined by exactly one '#', each of letters, digits, '_', '.' or
// '-'. So "acme#chat" passes, while "acme", "#chat" and "a#b#c" fail.
bool isValidAppKey(const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]+#[A-Za-z0-9_.-]+$"));
    return pattern.match(key).hasMatch();
}

// One entry for each account: "anna" is kept under "messaging/anna". Reading, writing and removing
// must all build the key here, or a password would be left behind under another name.
QString keychainKey(const QString& user)
{
    return QStringLiteral("messaging/") + user;
}

} // namespace

// Builds everything but opens no connection; that waits for start() or login(). The session
// reaches the delegates only through the callback given here, so the parts can report without
// knowing the kit.
XmppMessagingKit::XmppMessagingKit(XmppServer server, const QString& directory)
    : m_session(std::make_unique<xmpp::Session>(
        std::move(server), [this](const std::function<void(ChatManagerDelegate&)>& call) { notifyDelegates(call); }))
    , m_directory(directory)
{
    xmpp::Session& s = *m_session;
    m_roster = std::make_unique<xmpp::Roster>(s);
    m_rooms = std::make_unique<xmpp::Rooms>(s, m_parts);
    m_groups = std::make_unique<xmpp::Groups>(s, m_parts);
    m_publicGroups = std::make_unique<xmpp::PublicGroups>(s, m_parts);
    m_chatrooms = std::make_unique<xmpp::Chatrooms>(s, m_parts);
    m_attachments = std::make_unique<xmpp::Attachments>(s, m_parts);
    m_history = std::make_unique<xmpp::History>(s, m_parts);
    m_inbox = std::make_unique<xmpp::Inbox>(s, m_parts);
    m_receipts = std::make_unique<xmpp::Receipts>(s, m_parts);
    m_outbox = std::make_unique<xmpp::Outbox>(s, m_parts);
    // Filled only once every part exists. The parts were given m_parts while it was still
    // unfilled, so none of their constructors may reach another part through it.
    m_parts = { m_session.get(), m_roster.get(), m_rooms.get(), m_groups.get(), m_publicGroups.get(), m_chatrooms.get(),
        m_attachments.get(), m_history.get(), m_inbox.get(), m_receipts.get(), m_outbox.get() };
    // Set after the parts are made, because the handlers call straight into m_inbox, m_roster and,
    // through onPresence, m_rooms without a null check.
    m_session->setEvents({
        .connected = [this] { onConnected(); },
        .disconnected = [this](int error, int type, bool had) { onDisconnected(error, type, had); },
        .message = [this](xmpp_stanza_t* stanza) { m_inbox->takeMessage(stanza); },
        .presence = [this](xmpp_stanza_t* stanza) { onPresence(stanza); },
        .rosterPush = [this](xmpp_stanza_t* query) { m_roster->takeItems(query, false); },
        .signedIn = [this] { return m_loggedIn; },
    });
    // Needs the session, since it hands the saved user name to it.
    loadState();
}

// Out of line: the parts are complete types only here.
XmppMessagingKit::~XmppMessagingKit() = default;

QString XmppMessagingKit::stateFilePath() const
{
    return QDir(m_directory).filePath(QStringLiteral("state.json"));
}

// Reads back what saveState wrote. It only prepares the account: m_loggedIn is not set from the
// file, and start() decides whether the session really comes back. Without a file the members keep
// their initial values.
void XmppMessagingKit::loadState()
{
    QFile file(stateFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged file is a signed-out kit, never a failed start.
    const QJsonObject state = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    // At most 64 KiB were read, so a longer file is cut, fails to parse and gives an empty object.
    // Missing values then read as an empty string or false, which means signed out.
    QString user = state.value(QStringLiteral("username")).toString();
    m_autoLogin = state.value(QStringLiteral("autoLogin")).toBool();
    m_appKey = state.value(QStringLiteral("appKey")).toString();
    // The name later becomes part of a keychain key and of a folder path, so one from the file is
    // checked again before use. The app key and the auto-login choice are kept even when the name
    // is dropped.
    if (!state.value(QStringLiteral("loggedIn")).toBool() || !xmpp::isValidName(user))
        user.clear();
    m_session->setUser(user);
}

// Called after each change to the account or the auto-login choice. Failure is silent: the kit
// goes on with its state in memory, and the previous file stays as it was.
void XmppMessagingKit::saveState() const
{
    if (!makePrivateFolder(m_directory))
        return;
    QJsonObject state;
    state.insert(QStringLiteral("appKey"), m_appKey);
    // After a restore without a password the session has no user, and m_unrestoredUser holds the
    // name instead. Writing it keeps the account in the file, so the next run can try again.
    state.insert(QStringLiteral("username"), username().isEmpty() ? m_unrestoredUser : username());
    // True for more than a finished sign-in. If the application goes to the background during a
    // restore, m_loggedIn is still false but m_restoring is true, so the file keeps the account
    // for the next start.
    state.insert(QStringLiteral("loggedIn"), m_loggedIn || m_restoring || !m_unrestoredUser.isEmpty());
    state.insert(QStringLiteral("autoLogin"), m_autoLogin);
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a crash or
    // a full disk in between leaves the previous state whole.
    QSaveFile file(stateFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Narrowed before the first byte is written, so the account name is not readable by other
    // users even for a moment.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(state).toJson(QJsonDocument::Compact));
    file.commit();
}

// Takes the app key and, when the saved account belongs to it, signs that account in again.
// Calling it again during a sign-in or a live session changes only the key and leaves the session
// alone.
void XmppMessagingKit::start(const QString& appKey, const QString& apnsCertName)
{
    Q_UNUSED(apnsCertName) // no push certificate on this machine
    if (!isValidAppKey(appKey)) {
        // login() refuses until a valid key is given; a session that is already open is not closed
        // here.
        m_started = false;
        return;
    }
    // Must be worked out before m_appKey is overwritten, as it compares the new key with the saved
    // one. With "acme#chat" saved and "acme#test" passed, the account is not restored.
    const bool restore = !username().isEmpty() && m_autoLogin && appKey == m_appKey && !m_loggedIn && !m_busy;
    m_appKey = appKey;
    m_started = true;
    if (!restore) {
        // Drops the name loadState put into the session, but not the one a running sign-in or a
        // live session is using.
        if (!m_loggedIn && !m_busy)
            m_session->setUser({});
        return;
    }
    const std::optional<QString> password = Services::keychain().read(keychainKey(username()));
    if (!password || password->isEmpty()) {
        // Said, not swallowed: without it the chat would stay offline with no word why.
        m_unrestoredUser = username();
        // Comes after the name was copied to m_unrestoredUser, since username() is empty from here
        // on.
        m_session->setUser({});
        // Reported after start() has returned. The error is asked for again at that time because a
        // login or logoff in between may have cleared it, and then nothing is said.
        m_session->later([this] {
            if (const auto e = autoLoginError())
                notifyDelegates([&](ChatManagerDelegate& d) { d.didAutoLoginWithInfo(std::nullopt, e); });
        });
        return;
    }
    // The session of the last run comes back on its own, as the hosted service's kit does it.
    m_busy = true;
    // Makes finishLogin report an automatic sign-in, and lets logoff() break it off where a login
    // by the user would make it refuse.
    m_restoring = true;
    m_session->setPassword(*password);
    m_session->later([this] { m_session->open(); });
}

// Lasts from a start() that found no kept password until a sign-in succeeds or logoff() is called;
// a failed login leaves it standing.
std::optional<MessagingError> XmppMessagingKit::autoLoginError() const
{
    if (m_unrestoredUser.isEmpty())
        return std::nullopt;
    return MessagingError { kMessagingErrorPasswordNotKept,
        QStringLiteral("the password of the last session was not kept") };
}

// Checks the request, then opens the session and returns; the outcome arrives through onConnected
// or onDisconnected and finishLogin. The order of the checks decides which error is given when
// several apply.
void XmppMessagingKit::login(const QString& username, const QString& password, LoginCompletion completion)
{
    std::optional<MessagingError> refusal;
    // " Anna " signs in as "anna", so one account has one keychain entry and one message folder.
    // The password is taken exactly as typed, spaces included.
    const QString user = username.trimmed().toLower();
    const QString& host = m_session->server().host;
    if (!m_started)
        refusal = MessagingError { kMessagingErrorInvalidAppKey, QStringLiteral("the kit is not started") };
    else if (m_busy)
        refusal = MessagingError { kMessagingErrorOperationUnderWay, QStringLiteral("an operation is under way") };
    else if (user.isEmpty() || password.isEmpty() || !xmpp::isValidName(user))
        refusal = MessagingError { kMessagingErrorInvalidCredentials,
            QStringLiteral("empty or invalid user name or password") };
    else if (!xmpp::isLoopbackHost(host) && host.isEmpty())
        refusal = MessagingError { kMessagingErrorInsecureServer, QStringLiteral("no server") };
    // A refusal also goes through later(), so the completion does not run while the caller is
    // still inside login(). Nothing of the current session has been touched yet.
    if (refusal) {
        m_session->later([completion = std::move(completion), error = *refusal] {
            if (completion)
                completion(std::nullopt, error);
        });
        return;
    }
    // The old session must end under its own name and password, before those of the new account
    // replace them.
    if (m_loggedIn)
        closeSession(true);
    m_busy = true;
    m_session->setUser(user);
    m_session->setPassword(password);
    // Stored before the session opens, so it is in place whenever the outcome comes.
    m_loginCompletion = std::move(completion);
    m_session->open();
}

// Ends the connection and lets the parts drop what depended on it. True is passed when the kit
// itself ends the session, false when the connection is already gone. User name, password, store
// and m_loggedIn stay, because a reconnect needs them; logoff() clears those itself.
void XmppMessagingKit::closeSession(bool clean)
{
    m_session->close(clean);
    m_outbox->forgetUnprobed();
    m_rooms->sessionEnded();
    m_history->cutShort();
    m_session->failPendingIqs();
    m_rooms->failEntering();
}

void XmppMessagingKit::openStore()
{
    // Each account has its own folder below the kit's: "anna" gets anna/messages.db. This needs
    // the user name to be set in the session already.
    const QString path = QDir(m_directory).filePath(username() + QStringLiteral("/messages.db"));
    if (!store() || store()->isOpen()) {
        m_session->openStore(path);
        m_groups->loadGroups();
    }
}

// Runs after the first connection of a sign-in and after every reconnect. Only the first opens the
// store and arms messages left unsent; the fetching of buddies and history and the rejoining of
// rooms happen each time.
void XmppMessagingKit::onConnected()
{
    m_receipts->newSession();
    // m_busy is set only while a sign-in is under way, so on a reconnect this is false.
    const bool firstOfLogin = m_busy;
    if (firstOfLogin) {
        // The store has to be open before the presence below lets messages in.
        openStore();
        m_outbox->armLeftUnsent();
    }
    notifyDelegates([](ChatManagerDelegate& d) { d.willReceiveOfflineMessages(); });
    // Nothing addressed to the account arrives before the first presence; offline messages follow it.
    m_session->send(xmpp_presence_new(m_session->ctx()));
    m_roster->fetch();
    m_history->syncSinceLastKnown();
    m_rooms->rejoin();
    m_session->startProbing();
    // Comes last, so the completion and the delegates find the store open and the presence sent.
    if (firstOfLogin)
        finishLogin(std::nullopt);
}

// The single end of every sign-in, good or bad, by the user or automatic. The completion runs
// before the delegates, and both run after the flags and the file are up to date.
void XmppMessagingKit::finishLogin(const std::optional<MessagingError>& error)
{
    // Copied before the flag is cleared, since it chooses the delegate method at the end.
    const bool automatic = m_restoring;
    m_busy = false;
    m_restoring = false;
    // The member is emptied before the call, so a completion that starts another login can store
    // its own without being overwritten or run twice.
    LoginCompletion completion = std::exchange(m_loginCompletion, {});
    std::optional<MessagingLoginInfo> info;
    if (!error) {
        m_loggedIn = true;
        m_unrestoredUser.clear();
        info = MessagingLoginInfo { username() };
        // The password is kept only for accounts that are to return by themselves. If auto-login
        // is switched on later, setAutoLoginEnabled writes it from the session.
        if (m_autoLogin)
            Services::keychain().write(keychainKey(username()), m_session->password());
    } else {
        m_loggedIn = false;
        m_session->setPassword({});
        m_session->setUser({});
    }
    saveState();
    if (completion)
        completion(info, error);
    notifyDelegates([&](ChatManagerDelegate& d) {
        if (automatic)
            d.didAutoLoginWithInfo(info, error);
        else
            d.didLoginWithInfo(info, error);
    });
}

// Sorts the end of a connection into a failed sign-in, a lasting sign-out or a loss worth
// retrying. A wrong password gives no session, error 0, no stream error and a server that spoke,
// so it counts as refused; a non-zero socket error counts as unreachable during a sign-in and
// leads to a retry later.
void XmppMessagingKit::onDisconnected(int error, int streamErrorType, bool hadStreamError)
{
    // This and the test below read the session as it was when it ended, so both must come before
    // closeSession.
    const bool wasConnected = m_session->isUp();
    // A sign-in that never got a session and ended without a socket error, after the server spoke,
    // was refused: libstrophe closes the stream itself then. A network lost in the middle of the
    // handshake always comes with a socket error.
    const bool refused = !wasConnected && error == 0 && !hadStreamError && m_session->serverSpoke();
    closeSession(false);
    // A failed sign-in is reported and not retried; the caller decides whether to try again.
    if (m_busy) {
        const MessagingError e = refused
            ? MessagingError { kMessagingErrorAuthenticationFailed, QStringLiteral("user name or password refused") }
            : MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("the server could not be reached") };
        finishLogin(e);
        return;
    }
    // After a logoff there is no account to reconnect or to report on.
    if (!m_loggedIn)
        return;
    if (refused) {
        // The account went or its password changed while the kit was away: trying again would be
        // refused for ever.
        m_loggedIn = false;
        // Saved with loggedIn false, so the next loadState drops the name and start() does not try
        // this account again.
        saveState();
        notifyDelegates([](ChatManagerDelegate& d) { d.didRemovedFromServer(); });
        return;
    }
    // The server ended this stream in favour of another sign-in of the same account. Reconnecting
    // could make the two push each other off in turn.
    if (hadStreamError && streamErrorType == XMPP_SE_CONFLICT) {
        m_loggedIn = false;
        saveState();
        notifyDelegates([](ChatManagerDelegate& d) { d.didLoginFromOtherDevice(); });
        return;
    }
    if (hadStreamError && streamErrorType == XMPP_SE_NOT_AUTHORIZED) {
        m_loggedIn = false;
        saveState();
        notifyDelegates([](ChatManagerDelegate& d) { d.didRemovedFromServer(); });
        return;
    }
    // m_loggedIn stays true here, so the account counts as signed in while the connection is being
    // retried.
    m_session->scheduleReconnect();
}

// Rooms look first, because their presences also come with a sender and must not be taken for a
// user's. What is left counts only when it is a subscription request; other presences are dropped.
void XmppMessagingKit::onPresence(xmpp_stanza_t* stanza)
{
    if (m_rooms->takePresence(stanza))
        return;
    // Subscription requests from other users: the buddy list follows back.
    const QString user = xmpp::localPart(xmpp::attribute(stanza, "from"), m_session->server().domain);
    if (!user.isEmpty() && xmpp::attribute(stanza, "type") == u"subscribe")
        m_roster->takeSubscribeRequest(user);
}

// Only the return of the network matters here. Its loss needs no action, as the broken connection
// reports itself through onDisconnected.
void XmppMessagingKit::reachabilityDidChange(bool reachable)
{
    if (reachable)
        m_session->reconnectNow();
}

// Refuses while the user's own login is under way, but breaks off an automatic one. Otherwise it
// forgets the account: password, store, groups, buddies and the outbox's contents.
void XmppMessagingKit::logoff(bool unbindDeviceToken, LogoffCompletion completion)
{
    if (m_busy && !m_restoring) {
        m_session->later([completion = std::move(completion)] {
            if (completion)
                completion(
                    MessagingError { kMessagingErrorOperationUnderWay, QStringLiteral("an operation is under way") });
        });
        return;
    }
    // Ends the restore first, so delegates hear that the automatic sign-in failed before they hear
    // of the logoff.
    if (m_restoring)
        finishLogin(MessagingError { kMessagingErrorOperationUnderWay, QStringLiteral("logged off") });
    closeSession(true);
    // Needs the user name for the key, so it comes before setUser empties it.
    if (!username().isEmpty())
        Services::keychain().remove(keychainKey(username()));
    m_unrestoredUser.clear();
    m_loggedIn = false;
    m_session->setUser({});
    m_session->setPassword({});
    m_session->closeStore();
    m_groups->clear();
    m_roster->clear();
    m_outbox->clear();
    if (unbindDeviceToken)
        m_deviceToken.clear();
    // Written after everything is cleared, so the file says signed out. The app key and the
    // auto-login choice survive for the next account.
    saveState();
    // The caller gets its answer after logoff() has returned, and before the delegates are told.
    m_session->later([this, completion = std::move(completion)] {
        if (completion)
            completion(std::nullopt);
        notifyDelegates([](ChatManagerDelegate& d) { d.didLogoffWithError(std::nullopt); });
    });
}

// For a signed-in account the kept password follows the choice at once. Otherwise only the choice
// is saved, and finishLogin acts on it at the next sign-in.
void XmppMessagingKit::setAutoLoginEnabled(bool enabled)
{
    m_autoLogin = enabled;
    if (m_loggedIn && !username().isEmpty()) {
        if (enabled)
            Services::keychain().write(keychainKey(username()), m_session->password());
        else
            Services::keychain().remove(keychainKey(username()));
    }
    saveState();
}

QList<MessagingConversation> XmppMessagingKit::loadAllConversationsFromDatabase(bool append2Chat)
{
    Q_UNUSED(append2Chat) // the store is the chat list
    return conversations();
}

// Without a store, as after a logoff, this gives an empty list and no error; the other readers of
// the store answer in the same way.
QList<MessagingConversation> XmppMessagingKit::conversations()
{
    return store() ? store()->conversations() : QList<MessagingConversation>();
}

// Never fails: an unknown chatter gives a blank conversation of the asked type. It is written to
// the store only when createIfNotExist is set, so a plain lookup leaves no trace in the chat list.
MessagingConversation XmppMessagingKit::conversationForChatter(
    const QString& name, MessagingConversationType type, bool createIfNotExist)
{
    // Names pass through keptName before they meet the store, here and in the methods below, so
    // that rows are written and found under one form.
    const QString chatter = xmpp::keptName(name);
    if (!store())
        return MessagingConversation { chatter, type, {}, std::nullopt, 0 };
    if (createIfNotExist)
        store()->ensureConversation(chatter, type);
    return store()->conversation(chatter).value_or(MessagingConversation { chatter, type, {}, std::nullopt, 0 });
}

QList<MessagingMessage> XmppMessagingKit::loadMessages(const QString& name, qint64 beforeTimestamp, int count)
{
    const QString chatter = xmpp::keptName(name);
    // Holding a shared pointer keeps the store alive for the whole read, even if the session lets
    // go of it.
    const std::shared_ptr<MessageStore> store = m_session->sharedStore();
    return store ? store->load(chatter, beforeTimestamp, count) : QList<MessagingMessage>();
}

std::optional<MessagingMessage> XmppMessagingKit::message(const QString& messageId)
{
    return store() ? store()->message(messageId) : std::nullopt;
}

void XmppMessagingKit::markMessageAsRead(const QString& chatter, const QString& messageId)
{
    if (!store())
        return;
    store()->markRead(xmpp::keptName(chatter), messageId);
    // Sent whenever there is a store, even if the message was already read, so delegates should
    // ask for the count again and not assume that it changed.
    notifyDelegates([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

void XmppMessagingKit::markAllMessagesAsRead(const QString& chatter)
{
    if (!store())
        return;
    store()->markAllRead(xmpp::keptName(chatter));
    notifyDelegates([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

void XmppMessagingKit::removeMessage(const QString& chatter, const QString& messageId)
{
    if (store())
        store()->removeMessage(xmpp::keptName(chatter), messageId);
}

void XmppMessagingKit::removeAllMessages(const QString& chatter)
{
    if (store())
        store()->removeAllMessages(xmpp::keptName(chatter));
}

void XmppMessagingKit::removeConversations(const QStringList& chatters, bool deleteMessages)
{
    if (!store())
        return;
    for (const QString& c : chatters)
        store()->removeConversation(xmpp::keptName(c), deleteMessages);
    // Sent once after the loop, however many conversations were removed.
    notifyDelegates([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

void XmppMessagingKit::removeAllConversations(bool deleteMessages)
{
    if (!store())
        return;
    // The names are collected first, so the removal does not depend on a list it is changing.
    // removeConversations then does the work and tells the delegates once.
    QStringList all;
    for (const MessagingConversation& c : store()->conversations())
        all << c.chatter;
    removeConversations(all, deleteMessages);
}

void XmppMessagingKit::setConversationExt(const QString& chatter, const QVariantMap& ext)
{
    if (store())
        store()->setConversationExt(xmpp::keptName(chatter), ext);
}

int XmppMessagingKit::totalUnreadMessagesCount()
{
    return store() ? store()->totalUnread() : 0;
}

// All four name fields are brought to the kept form on a copy, so the caller's message stays
// unchanged. False means no store, an empty message id or a store that did not take it.
bool XmppMessagingKit::insertMessage(const MessagingMessage& message)
{
    MessagingMessage m = message;
    m.conversationChatter = xmpp::keptName(m.conversationChatter);
    m.from = xmpp::keptName(m.from);
    m.to = xmpp::keptName(m.to);
    m.groupSenderName = xmpp::keptName(m.groupSenderName);
    return store() && !m.messageId.isEmpty() && store()->insert(m);
}

bool XmppMessagingKit::updateMessageExt(const QString& messageId, const QVariantMap& ext)
{
    const std::shared_ptr<MessageStore> store = m_session->sharedStore();
    return store && store->updateExt(messageId, ext);
}

MessagingMessage XmppMessagingKit::sendMessage(MessagingMessage message)
{
    return m_outbox->sendMessage(std::move(message));
}

void XmppMessagingKit::resendMessage(const QString& messageId)
{
    m_outbox->resendMessage(messageId);
}

void XmppMessagingKit::sendHasReadResponse(const MessagingMessage& message)
{
    m_receipts->sendHasReadResponse(message);
}

void XmppMessagingKit::fetchMessageThumbnail(const MessagingMessage& message, MessagingResult<MessagingMessage> done)
{
    m_attachments->fetchMessageThumbnail(message, std::move(done));
}

void XmppMessagingKit::fetchMessage(const MessagingMessage& message, MessagingResult<MessagingMessage> done)
{
    m_attachments->fetchMessage(message, std::move(done));
}

QList<MessagingGroup> XmppMessagingKit::groupList()
{
    return m_groups->groupList();
}

// Like the other group, room and buddy calls, this checks nothing itself: the part decides what to
// refuse and gets the completion by move, so the kit holds no record of the request.
void XmppMessagingKit::fetchGroupInfo(
    const QString& groupId, bool includesOccupants, MessagingResult<MessagingGroup> done)
{
    m_groups->fetchGroupInfo(groupId, includesOccupants, std::move(done));
}

void XmppMessagingKit::createGroup(const QString& subject, const QString& description, const QStringList& invitees,
    const QString& welcomeMessage, int style, MessagingResult<MessagingGroup> done)
{
    m_groups->createGroup(subject, description, invitees, welcomeMessage, style, std::move(done));
}

void XmppMessagingKit::addOccupants(const QStringList& usernames, const QString& groupId, const QString& welcomeMessage,
    MessagingResult<MessagingGroup> done)
{
    m_groups->addOccupants(usernames, groupId, welcomeMessage, std::move(done));
}

void XmppMessagingKit::removeOccupants(
    const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    m_groups->removeOccupants(usernames, groupId, std::move(done));
}

void XmppMessagingKit::blockOccupants(
    const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    m_groups->blockOccupants(usernames, groupId, std::move(done));
}

void XmppMessagingKit::unblockOccupants(
    const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    m_groups->unblockOccupants(usernames, groupId, std::move(done));
}

void XmppMessagingKit::fetchGroupBans(const QString& groupId, MessagingResult<QStringList> done)
{
    m_groups->fetchGroupBans(groupId, std::move(done));
}

void XmppMessagingKit::destroyGroup(const QString& groupId, MessagingDone done)
{
    m_groups->destroyGroup(groupId, std::move(done));
}

void XmppMessagingKit::leaveGroup(const QString& groupId, MessagingDone done)
{
    m_groups->leaveGroup(groupId, std::move(done));
}

void XmppMessagingKit::blockGroup(const QString& groupId, MessagingDone done)
{
    m_groups->blockGroup(groupId, std::move(done));
}

void XmppMessagingKit::unblockGroup(const QString& groupId, MessagingDone done)
{
    m_groups->unblockGroup(groupId, std::move(done));
}

void XmppMessagingKit::ignoreGroupPushNotification(const QString& groupId, bool ignore, MessagingDone done)
{
    m_groups->ignoreGroupPushNotification(groupId, ignore, std::move(done));
}

void XmppMessagingKit::changeGroupSubject(
    const QString& subject, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    m_groups->changeGroupSubject(subject, groupId, std::move(done));
}

void XmppMessagingKit::fetchPublicGroups(const QString& cursor, int pageSize, MessagingResult<MessagingGroupPage> done)
{
    m_publicGroups->fetchPublicGroups(cursor, pageSize, std::move(done));
}

void XmppMessagingKit::searchPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done)
{
    m_publicGroups->searchPublicGroup(groupId, std::move(done));
}

void XmppMessagingKit::joinPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done)
{
    m_publicGroups->joinPublicGroup(groupId, std::move(done));
}

void XmppMessagingKit::applyJoinPublicGroup(
    const QString& groupId, const QString& groupName, const QString& message, MessagingDone done)
{
    m_publicGroups->applyJoinPublicGroup(groupId, groupName, message, std::move(done));
}

void XmppMessagingKit::joinChatroom(const QString& chatroomId, MessagingResult<MessagingChatroom> done)
{
    m_chatrooms->join(chatroomId, std::move(done));
}

void XmppMessagingKit::leaveChatroom(const QString& chatroomId, MessagingDone done)
{
    m_chatrooms->leave(chatroomId, std::move(done));
}

void XmppMessagingKit::fetchChatrooms(MessagingResult<QList<MessagingChatroom>> done)
{
    m_chatrooms->fetchAll(std::move(done));
}

void XmppMessagingKit::fetchChatroomInfo(const QString& chatroomId, MessagingResult<MessagingChatroom> done)
{
    m_chatrooms->fetchInfo(chatroomId, std::move(done));
}

void XmppMessagingKit::fetchChatroomOccupants(const QString& chatroomId, MessagingResult<QStringList> done)
{
    m_chatrooms->fetchOccupants(chatroomId, std::move(done));
}

QList<MessagingBuddy> XmppMessagingKit::buddyList()
{
    return m_roster->buddies();
}

void XmppMessagingKit::addBuddy(const QString& username, MessagingDone done)
{
    m_roster->addBuddy(username, std::move(done));
}

void XmppMessagingKit::didFinishLaunchingWithOptions(const QVariant& application, const QVariantMap& launchOptions)
{
    Q_UNUSED(application)
    Q_UNUSED(launchOptions)
}

// The token is kept even before sign-in, but delegates are told only when an account is signed in
// and the token is not empty. An empty token replaces the kept one without a word.
void XmppMessagingKit::didRegisterForRemoteNotificationsWithDeviceToken(
    const QVariant& application, const QByteArray& deviceToken)
{
    Q_UNUSED(application)
    m_deviceToken = deviceToken;
    if (m_loggedIn && !deviceToken.isEmpty())
        m_session->later([this] {
            // Checked again because a logoff between the call and this moment may have ended the
            // session or cleared the token.
            if (m_loggedIn && !m_deviceToken.isEmpty())
                notifyDelegates([](ChatManagerDelegate& d) { d.didBindDeviceWithError(std::nullopt); });
        });
}

void XmppMessagingKit::applicationEvent(ApplicationEvent event, const QVariant& application)
{
    Q_UNUSED(application)
    constexpr qsizetype kKept = 50;
    // Keeps the latest 50 events: the 51st pushes out the first, so the list cannot grow through a
    // long run.
    m_events << event;
    if (m_events.size() > kKept)
        m_events.removeFirst();
    // The system may end a background application without further notice, so this may be the last
    // chance to save.
    if (event == ApplicationEvent::DidEnterBackground || event == ApplicationEvent::WillTerminate)
        saveState();
    // Back in front: a connection that died while the app slept is tried again at once.
    if (event == ApplicationEvent::WillEnterForeground || event == ApplicationEvent::DidBecomeActive)
        m_session->reconnectNow();
}

} // namespace platform
