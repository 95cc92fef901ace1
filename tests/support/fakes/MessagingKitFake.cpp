/*
 * Plays the messaging service, with its account, messages, groups and chatrooms. Logins and
 * logoffs answer by themselves through the event loop or, while held, queue up until the test
 * completes them; both ways end in an apply step that changes the account state before the
 * completion runs. Conversation and message calls mostly go straight to the store. Group and
 * chatroom requests go through reply(), which records the call's name and answers later, with
 * nextError if one is set. They do not change the lists of groups and chatrooms, which stay as the
 * test filled them.
 */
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

// Sets the answer for later logins that are not held, replacing an earlier
// answerLoginsWithSuccess(). An info given together with an error does not log in, and neither
// does an answer with neither of them.
void MessagingKitFake::answerLoginsWith(std::optional<MessagingLoginInfo> info, std::optional<MessagingError> error)
{
    m_answerSuccess = false;
    m_loginInfo = std::move(info);
    m_loginError = std::move(error);
}

void MessagingKitFake::answerLoginsWithSuccess()
{
    // No info is stored here, because a successful answer carries the name of whoever logs in,
    // known only at the login call.
    m_answerSuccess = true;
    m_loginInfo.reset();
    m_loginError.reset();
}

void MessagingKitFake::login(const QString& name, const QString& password, LoginCompletion completion)
{
    // Recorded before the hold check, so a test can see a held login before completing it.
    loginCalls << LoginCall { name, password };
    if (m_hold) {
        m_pendingLogins.push_back({ name, std::move(completion) });
        return;
    }
    // The answer is fixed at the time of the call; changing it before the event loop turns affects
    // only later logins.
    const auto info = m_answerSuccess ? std::optional<MessagingLoginInfo>(MessagingLoginInfo { name }) : m_loginInfo;
    const auto error = m_answerSuccess ? std::nullopt : m_loginError;
    // Queued so that login() returns before its completion runs. If the kit is destroyed first,
    // the completion is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, name, info, error, completion = std::move(completion)] { applyLogin(name, info, error, completion); },
        Qt::QueuedConnection);
}

void MessagingKitFake::completeLogin(
    const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>& error)
{
    // Held logins are completed oldest first, one per call; with none waiting the call does
    // nothing.
    if (m_pendingLogins.empty())
        return;
    // Taken off the queue before the completion runs, so a login started from inside it joins the
    // queue as a new entry.
    PendingLogin pending = std::move(m_pendingLogins.front());
    m_pendingLogins.pop_front();
    applyLogin(pending.username, info, error, pending.completion);
}

void MessagingKitFake::applyLogin(const QString& requested, const std::optional<MessagingLoginInfo>& info,
    const std::optional<MessagingError>& error, const LoginCompletion& completion)
{
    // Only an info without an error counts as logged in. An info with an empty username takes the
    // name asked for: a login as "ann" answered with a blank info gives "ann". The state is set
    // first, so the completion already sees it.
    if (info && !error) {
        loggedIn = true;
        username = info->username.isEmpty() ? requested : info->username;
    }
    if (completion)
        completion(info, error);
}

void MessagingKitFake::logoff(bool unbindDeviceToken, LogoffCompletion completion)
{
    // The flag is only recorded; it makes no difference to the answer.
    logoffCalls << unbindDeviceToken;
    if (m_hold) {
        m_pendingLogoffs.push_back(std::move(completion));
        return;
    }
    // As with logins, the answer is copied now and delivered on a later turn of the event loop.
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
    // A failed logoff leaves the account logged in under its name.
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
    // The flag is recorded but does not shape the result, which is the list the test prepared.
    loadConversationCalls << append2Chat;
    return loadedConversations;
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
    // Both lists grow together, so the same index gives an event and the application object that
    // came with it.
    events << event;
    eventObjects << application;
}

QList<platform::MessagingConversation> MessagingKitFake::conversations()
{
    // Counts reads through this method, so a test can tell how often the app asks for the whole
    // list.
    ++conversationListReads;
    return store.conversations();
}

platform::MessagingConversation MessagingKitFake::conversationForChatter(
    const QString& chatter, platform::MessagingConversationType type, bool createIfNotExist)
{
    if (createIfNotExist)
        store.ensureConversation(chatter, type);
    // When the store has no such conversation, the caller gets a blank one with the given chatter
    // and type, which this method does not add to the store.
    return store.conversation(chatter).value_or(platform::MessagingConversation { chatter, type, {}, std::nullopt, 0 });
}

QList<platform::MessagingMessage> MessagingKitFake::loadMessages(const QString& chatter, qint64 before, int count)
{
    return store.load(chatter, before, count);
}

std::optional<platform::MessagingMessage> MessagingKitFake::message(const QString& id)
{
    return store.message(id);
}
void MessagingKitFake::markMessageAsRead(const QString& chatter, const QString& id)
{
    store.markRead(chatter, id);
}
void MessagingKitFake::markAllMessagesAsRead(const QString& chatter)
{
    store.markAllRead(chatter);
}
void MessagingKitFake::removeMessage(const QString&, const QString& id)
{
    store.removeMessage(id);
}
void MessagingKitFake::removeAllMessages(const QString& chatter)
{
    store.removeAllMessages(chatter);
}

void MessagingKitFake::removeConversations(const QStringList& chatters, bool deleteMessages)
{
    for (const QString& c : chatters)
        store.removeConversation(c, deleteMessages);
}

void MessagingKitFake::removeAllConversations(bool deleteMessages)
{
    for (const platform::MessagingConversation& c : store.conversations())
        store.removeConversation(c.chatter, deleteMessages);
}

void MessagingKitFake::setConversationExt(const QString& chatter, const QVariantMap& ext)
{
    store.setConversationExt(chatter, ext);
}

int MessagingKitFake::totalUnreadMessagesCount()
{
    return store.totalUnread();
}

platform::MessagingMessage MessagingKitFake::sendMessage(platform::MessagingMessage m)
{
    // Numbered from the messages sent so far: the first is "sent-1", the third "sent-3". Clearing
    // sentMessages starts the numbers again.
    m.messageId = QStringLiteral("sent-%1").arg(sentMessages.size() + 1);
    m.from = username;
    m.to = m.conversationChatter;
    m.isOutgoing = true;
    m.isRead = true;
    // The message stays in this state here; reporting its delivery is left to the test.
    m.deliveryState = platform::MessageDeliveryState::Delivering;
    // Zero means no time was given. The stamp is the system's time, not that of the installed
    // clock, so a test that compares times sets its own.
    if (m.timestamp == 0)
        m.timestamp = QDateTime::currentMSecsSinceEpoch();
    store.insert(m);
    sentMessages << m;
    // The caller needs this copy, since the id, sender and state were filled in here.
    return m;
}

void MessagingKitFake::resendMessage(const QString& id)
{
    // Only noted; the stored message is left as it is.
    resentIds << id;
}
void MessagingKitFake::sendHasReadResponse(const platform::MessagingMessage& m)
{
    readResponses << m.messageId;
}
bool MessagingKitFake::insertMessage(const platform::MessagingMessage& m)
{
    return store.insert(m);
}
bool MessagingKitFake::updateMessageExt(const QString& id, const QVariantMap& ext)
{
    {
        // The lock covers the list alone and is released before the store is called. The save is
        // noted whether or not the store then accepts it.
        std::lock_guard lock(m_extSavesMutex);
        m_extSaves.append({ id, ext });
    }
    return store.updateExt(id, ext);
}

QList<std::pair<QString, QVariantMap>> MessagingKitFake::extSaves() const
{
    // The copy is made under the lock, so the caller can go through it while further saves arrive.
    std::lock_guard lock(m_extSavesMutex);
    return m_extSaves;
}

void MessagingKitFake::fetchMessageThumbnail(
    const platform::MessagingMessage& m, platform::MessagingResult<platform::MessagingMessage> done)
{
    // The type is spelled out because it cannot be deduced from a plain message where reply()
    // takes an optional; calls that pass group(id) need no such help.
    reply<platform::MessagingMessage>(QStringLiteral("fetchMessageThumbnail"), std::move(done), m);
}

void MessagingKitFake::fetchMessage(
    const platform::MessagingMessage& m, platform::MessagingResult<platform::MessagingMessage> done)
{
    reply<platform::MessagingMessage>(QStringLiteral("fetchMessage"), std::move(done), m);
}

template <class T>
void MessagingKitFake::reply(const QString& call, platform::MessagingResult<T> done, std::optional<T> value)
{
    calls << call;
    // An error is used once: with nextError set, the next call going through reply() fails and the
    // one after it succeeds. It is taken when the call is made, not when the answer is delivered.
    const std::optional<platform::MessagingError> error = std::exchange(nextError, std::nullopt);
    // On an error the value is withheld, so the completion gets one or the other. A missing value
    // without an error arrives as neither.
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), value = error ? std::nullopt : std::move(value), error] {
            if (done)
                done(value, error);
        },
        Qt::QueuedConnection);
}

void MessagingKitFake::reply(const QString& call, platform::MessagingDone done)
{
    // The form for requests whose answer carries no value; it shares nextError with the other
    // form.
    calls << call;
    const std::optional<platform::MessagingError> error = std::exchange(nextError, std::nullopt);
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), error] {
            if (done)
                done(error);
        },
        Qt::QueuedConnection);
}

std::optional<platform::MessagingGroup> MessagingKitFake::group(const QString& id) const
{
    // The test's groups come before publicGroups, so an id found in both gives the entry from
    // groups.
    for (const platform::MessagingGroup& g : groups + publicGroups)
        if (g.groupId == id)
            return g;
    return std::nullopt;
}

void MessagingKitFake::fetchGroupInfo(const QString& id, bool, platform::MessagingResult<platform::MessagingGroup> done)
{
    // An unknown id gives neither a group nor an error.
    reply(QStringLiteral("fetchGroupInfo"), std::move(done), group(id));
}

void MessagingKitFake::createGroup(const QString& subject, const QString& description, const QStringList& invitees,
    const QString&, int style, platform::MessagingResult<platform::MessagingGroup> done)
{
    platform::MessagingGroup g;
    // With two entries in groups the new id is "group-3". The new group is not added to the list,
    // so the number moves on only when the test adds one.
    g.groupId = QStringLiteral("group-%1").arg(groups.size() + 1);
    g.subject = subject;
    g.description = description;
    g.owner = username;
    g.members = invitees;
    // The owner comes first among the occupants but is not listed in members.
    g.occupants = QStringList { username } + invitees;
    g.style = style;
    // Styles 2 and 3 make a public group; other values leave it private.
    g.isPublic = style == 2 || style == 3;
    reply<platform::MessagingGroup>(QStringLiteral("createGroup"), std::move(done), g);
}

void MessagingKitFake::addOccupants(
    const QStringList&, const QString& id, const QString&, platform::MessagingResult<platform::MessagingGroup> done)
{
    // The named people are ignored and the group comes back as the test set it up; the other
    // occupant calls work the same way.
    reply(QStringLiteral("addOccupants"), std::move(done), group(id));
}

void MessagingKitFake::removeOccupants(
    const QStringList&, const QString& id, platform::MessagingResult<platform::MessagingGroup> done)
{
    reply(QStringLiteral("removeOccupants"), std::move(done), group(id));
}

void MessagingKitFake::blockOccupants(
    const QStringList&, const QString& id, platform::MessagingResult<platform::MessagingGroup> done)
{
    reply(QStringLiteral("blockOccupants"), std::move(done), group(id));
}

void MessagingKitFake::unblockOccupants(
    const QStringList&, const QString& id, platform::MessagingResult<platform::MessagingGroup> done)
{
    reply(QStringLiteral("unblockOccupants"), std::move(done), group(id));
}

void MessagingKitFake::fetchGroupBans(const QString& id, platform::MessagingResult<QStringList> done)
{
    // An unknown group gives an empty list of bans rather than a missing value.
    reply<QStringList>(
        QStringLiteral("fetchGroupBans"), std::move(done), group(id).value_or(platform::MessagingGroup {}).bans);
}

void MessagingKitFake::destroyGroup(const QString&, platform::MessagingDone done)
{
    reply(QStringLiteral("destroyGroup"), std::move(done));
}
void MessagingKitFake::leaveGroup(const QString&, platform::MessagingDone done)
{
    reply(QStringLiteral("leaveGroup"), std::move(done));
}
void MessagingKitFake::blockGroup(const QString&, platform::MessagingDone done)
{
    reply(QStringLiteral("blockGroup"), std::move(done));
}
void MessagingKitFake::unblockGroup(const QString&, platform::MessagingDone done)
{
    reply(QStringLiteral("unblockGroup"), std::move(done));
}

void MessagingKitFake::ignoreGroupPushNotification(const QString&, bool, platform::MessagingDone done)
{
    reply(QStringLiteral("ignoreGroupPushNotification"), std::move(done));
}

void MessagingKitFake::changeGroupSubject(
    const QString&, const QString& id, platform::MessagingResult<platform::MessagingGroup> done)
{
    // The group comes back with the subject it already had.
    reply(QStringLiteral("changeGroupSubject"), std::move(done), group(id));
}

void MessagingKitFake::fetchPublicGroups(
    const QString& cursor, int pageSize, platform::MessagingResult<platform::MessagingGroupPage> done)
{
    // The cursor is the index of the next public group, as text.
    QList<platform::MessagingGroup> all;
    for (const platform::MessagingGroup& g : groups + publicGroups)
        if (g.isPublic)
            all << g;
    // An empty cursor converts to 0 and so asks for the first page. With five public groups and a
    // page size of 2, the first page holds indexes 0 and 1 with cursor "2", the next holds 2 and 3
    // with cursor "4", and the last holds index 4 alone.
    const qsizetype from = cursor.toLongLong();
    platform::MessagingGroupPage page;
    page.list = all.mid(from, pageSize);
    // The cursor is set only when more groups follow: four groups in pages of two end after the
    // second page, without an empty third one.
    if (from + pageSize < all.size())
        page.cursor = QString::number(from + pageSize);
    reply<platform::MessagingGroupPage>(QStringLiteral("fetchPublicGroups"), std::move(done), page);
}

void MessagingKitFake::searchPublicGroup(const QString& id, platform::MessagingResult<platform::MessagingGroup> done)
{
    // The lookup goes by id alone and does not check isPublic, so a private group can be found as
    // well.
    reply(QStringLiteral("searchPublicGroup"), std::move(done), group(id));
}

void MessagingKitFake::joinPublicGroup(const QString& id, platform::MessagingResult<platform::MessagingGroup> done)
{
    reply(QStringLiteral("joinPublicGroup"), std::move(done), group(id));
}

void MessagingKitFake::applyJoinPublicGroup(
    const QString& groupId, const QString& groupName, const QString& message, platform::MessagingDone done)
{
    // Kept even when nextError makes the request fail, so a test can check what was sent in either
    // case.
    lastApplication = { groupId, groupName, message };
    reply(QStringLiteral("applyJoinPublicGroup"), std::move(done));
}

void MessagingKitFake::joinChatroom(const QString& id, platform::MessagingResult<platform::MessagingChatroom> done)
{
    // The room is built from the id without a look at chatrooms, so joining an unlisted room also
    // succeeds.
    reply<platform::MessagingChatroom>(
        QStringLiteral("joinChatroom"), std::move(done), platform::MessagingChatroom { id, {}, {}, 0, 0 });
}

void MessagingKitFake::leaveChatroom(const QString&, platform::MessagingDone done)
{
    reply(QStringLiteral("leaveChatroom"), std::move(done));
}

void MessagingKitFake::fetchChatrooms(platform::MessagingResult<QList<platform::MessagingChatroom>> done)
{
    reply<QList<platform::MessagingChatroom>>(QStringLiteral("fetchChatrooms"), std::move(done), chatrooms);
}

void MessagingKitFake::fetchChatroomInfo(const QString& id, platform::MessagingResult<platform::MessagingChatroom> done)
{
    // The loop runs to the end, so the last of several rooms with the same id wins, whereas
    // group() takes the first.
    std::optional<platform::MessagingChatroom> found;
    for (const platform::MessagingChatroom& c : chatrooms)
        if (c.chatroomId == id)
            found = c;
    reply(QStringLiteral("fetchChatroomInfo"), std::move(done), found);
}

void MessagingKitFake::fetchChatroomOccupants(const QString&, platform::MessagingResult<QStringList> done)
{
    // One list serves every room, whatever id is asked for.
    reply<QStringList>(QStringLiteral("fetchChatroomOccupants"), std::move(done), occupants);
}

void MessagingKitFake::addBuddy(const QString&, platform::MessagingDone done)
{
    // The name of the buddy is not kept; a test sees only that the call was made.
    reply(QStringLiteral("addBuddy"), std::move(done));
}

} // namespace fakes
