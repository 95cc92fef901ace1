#pragma once

#include "Platform/kits/ApplicationEvent.h"
#include "Platform/kits/MessagingTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

template <class T>
using MessagingResult = std::function<void(const std::optional<T>&, const std::optional<MessagingError>&)>;
using MessagingDone = std::function<void(const std::optional<MessagingError>&)>;

// Called back by the messaging kit, always on the GUI thread. Every call has an empty default, so a
// delegate overrides only what it cares about. A delegate that is destroyed is dropped by the kit
// on its own; removing it first is still the polite thing to do.
class ChatManagerDelegate {
public:
    ChatManagerDelegate() = default;
    ChatManagerDelegate(const ChatManagerDelegate&) = delete;
    ChatManagerDelegate& operator=(const ChatManagerDelegate&) = delete;
    virtual ~ChatManagerDelegate() = default;

    virtual void didLoginWithInfo(const std::optional<MessagingLoginInfo>&, const std::optional<MessagingError>&) { }
    virtual void didAutoLoginWithInfo(const std::optional<MessagingLoginInfo>&, const std::optional<MessagingError>&) {
    }
    virtual void didLogoffWithError(const std::optional<MessagingError>&) { }
    // The device token was bound to (or failed to bind to) the signed-in account.
    virtual void didBindDeviceWithError(const std::optional<MessagingError>&) { }
    // The same account signed in elsewhere (this session is over), or was removed from the server.
    virtual void didLoginFromOtherDevice() { }
    virtual void didRemovedFromServer() { }

    // Messages.
    virtual void didReceiveMessage(const MessagingMessage&) { }
    virtual void didReceiveCmdMessage(const MessagingMessage&) { }
    virtual void didUpdateDeliveryState(const MessagingMessage&) { }
    // The peer read one of the user's messages (single chats).
    virtual void didReceiveHasReadResponse(const QString& /*chatter*/, const QString& /*messageId*/) { }
    // The server refused a sent message; kMessagingErrorForbiddenWords for its policy on words.
    virtual void didFailToSendMessage(const QString& /*messageId*/, const QString& /*chatter*/, const MessagingError&)
    {
    }
    virtual void didMessageAttachmentsStatusChanged(const MessagingMessage&, const std::optional<MessagingError>&) { }
    // progress is 0..1.
    virtual void didFetchingMessageAttachments(const MessagingMessage&, double /*progress*/) { }
    virtual void willReceiveOfflineMessages() { }
    virtual void didReceiveOfflineMessages(const QList<MessagingMessage>&) { }
    virtual void didFinishedReceiveOfflineMessages(const QList<MessagingMessage>&) { }
    virtual void didUnreadMessagesCountChanged() { }

    // Groups and chatrooms.
    virtual void didUpdateGroupList(const QList<MessagingGroup>&, const std::optional<MessagingError>&) { }
    virtual void groupDidUpdateInfo(const MessagingGroup&, const std::optional<MessagingError>&) { }
    virtual void didLeaveGroup(const MessagingGroup&, MessagingLeaveReason, const std::optional<MessagingError>&) { }
    virtual void didReceiveApplyToJoinGroup(
        const QString& /*groupId*/, const QString& /*applicant*/, const QString& /*reason*/)
    {
    }
    // The user was added to a group; the message is the inviter's welcome, empty without one.
    virtual void didReceiveGroupInvitation(
        const QString& /*groupId*/, const QString& /*inviter*/, const QString& /*message*/)
    {
    }
    virtual void didIgnoreGroupPushNotification(const QStringList&, const std::optional<MessagingError>&) { }
    virtual void chatroomOccupantDidJoin(const MessagingChatroom&, const QString& /*username*/) { }
    virtual void chatroomOccupantDidLeave(const MessagingChatroom&, const QString& /*username*/) { }
    virtual void beKickedOutFromChatroom(const MessagingChatroom&, MessagingLeaveReason) { }

    // The buddy list changed.
    virtual void didUpdateBuddyList(const QList<MessagingBuddy>&) { }

private:
    friend class MessagingKit;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

// The hosted instant-messaging service's client kit: start-up, log-in and log-off, automatic log-in,
// the local conversation store, the chat manager's delegates and the application's life cycle.
// Every completion and delegate call comes on the GUI thread, after the call that caused it has
// returned.
class MessagingKit {
public:
    using LoginCompletion = std::function<void(
        const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>& error)>;
    using LogoffCompletion = std::function<void(const std::optional<MessagingError>& error)>;

    virtual ~MessagingKit() = default;
    // The kit against the messaging server of the configuration's [messaging] section.
    static std::shared_ptr<MessagingKit> createDefault();

    // appKey is "organisation#application"; apnsCertName names the push certificate ("apns").
    virtual void start(const QString& appKey, const QString& apnsCertName) = 0;

    // Exactly one completion per call. A call while another log-in or log-off runs completes with
    // kMessagingErrorOperationUnderWay and changes nothing.
    virtual void login(const QString& username, const QString& password, LoginCompletion completion) = 0;
    // Logging off while signed out succeeds. unbindDeviceToken also stops pushes to this device.
    virtual void logoff(bool unbindDeviceToken, LogoffCompletion completion) = 0;

    virtual bool isLoggedIn() const = 0;
    // The signed-in user name; empty while signed out.
    virtual QString currentUsername() const = 0;
    // With automatic log-in on, a session still signed in at exit is restored at the next start.
    virtual void setAutoLoginEnabled(bool enabled) = 0;
    virtual bool isAutoLoginEnabled() const = 0;
    // Why the session still signed in at the last exit did not come back at this start; none once
    // the user signs in or off.
    virtual std::optional<MessagingError> autoLoginError() const { return std::nullopt; }

    // Reads the conversations of the local store; append2Chat also hands them to the chat manager.
    virtual QList<MessagingConversation> loadAllConversationsFromDatabase(bool append2Chat) = 0;

    // Conversations of the signed-in user's store, keyed by the chatter (peer, group or chatroom id).
    virtual QList<MessagingConversation> conversations() = 0;
    virtual MessagingConversation conversationForChatter(
        const QString& chatter, MessagingConversationType type, bool createIfNotExist)
        = 0;
    // Up to count stored messages older than beforeTimestamp (ms), oldest first. Safe from any thread.
    virtual QList<MessagingMessage> loadMessages(const QString& chatter, qint64 beforeTimestamp, int count) = 0;
    virtual std::optional<MessagingMessage> message(const QString& messageId) = 0;
    virtual void markMessageAsRead(const QString& chatter, const QString& messageId) = 0;
    virtual void markAllMessagesAsRead(const QString& chatter) = 0;
    virtual void removeMessage(const QString& chatter, const QString& messageId) = 0;
    virtual void removeAllMessages(const QString& chatter) = 0;
    virtual void removeConversations(const QStringList& chatters, bool deleteMessages) = 0;
    virtual void removeAllConversations(bool deleteMessages) = 0;
    // Replaces the conversation's extension dictionary as a whole; it is kept in the store.
    virtual void setConversationExt(const QString& chatter, const QVariantMap& ext) = 0;
    virtual int totalUnreadMessagesCount() = 0;

    // Sends asynchronously: the answer is the message as stored (id, delivering), and delegates hear
    // of each change of its delivery state.
    virtual MessagingMessage sendMessage(MessagingMessage message) = 0;
    // A failed or pending message goes again under the same id.
    virtual void resendMessage(const QString& messageId) = 0;
    // Tells the sender of a single-chat message that it was read.
    virtual void sendHasReadResponse(const MessagingMessage& message) = 0;
    // Stores a message as it is, appended to its conversation; nothing is sent.
    virtual bool insertMessage(const MessagingMessage& message) = 0;
    // Writes a message's extension dictionary to the store. Safe from any thread.
    virtual bool updateMessageExt(const QString& messageId, const QVariantMap& ext) = 0;
    // Fetch a received attachment into the user's cache: the thumbnail (images and videos) or the
    // whole file (and a voice file). Progress and status reach the delegates too.
    virtual void fetchMessageThumbnail(const MessagingMessage& message, MessagingResult<MessagingMessage> done) = 0;
    virtual void fetchMessage(const MessagingMessage& message, MessagingResult<MessagingMessage> done) = 0;

    // Groups: members-only rooms of the service. Only the owner may remove, block, unblock, destroy or
    // rename; members may add occupants in style 1 only.
    virtual QList<MessagingGroup> groupList() = 0;
    virtual void fetchGroupInfo(const QString& groupId, bool includesOccupants, MessagingResult<MessagingGroup> done)
        = 0;
    virtual void createGroup(const QString& subject, const QString& description, const QStringList& invitees,
        const QString& welcomeMessage, int style, MessagingResult<MessagingGroup> done)
        = 0;
    virtual void addOccupants(const QStringList& usernames, const QString& groupId, const QString& welcomeMessage,
        MessagingResult<MessagingGroup> done)
        = 0;
    virtual void removeOccupants(
        const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
        = 0;
    virtual void blockOccupants(
        const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
        = 0;
    virtual void unblockOccupants(
        const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
        = 0;
    virtual void fetchGroupBans(const QString& groupId, MessagingResult<QStringList> done) = 0;
    virtual void destroyGroup(const QString& groupId, MessagingDone done) = 0;
    virtual void leaveGroup(const QString& groupId, MessagingDone done) = 0;
    virtual void blockGroup(const QString& groupId, MessagingDone done) = 0;
    virtual void unblockGroup(const QString& groupId, MessagingDone done) = 0;
    virtual void ignoreGroupPushNotification(const QString& groupId, bool ignore, MessagingDone done) = 0;
    virtual void changeGroupSubject(
        const QString& subject, const QString& groupId, MessagingResult<MessagingGroup> done)
        = 0;
    virtual void fetchPublicGroups(const QString& cursor, int pageSize, MessagingResult<MessagingGroupPage> done) = 0;
    virtual void searchPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done) = 0;
    virtual void joinPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done) = 0;
    virtual void applyJoinPublicGroup(
        const QString& groupId, const QString& groupName, const QString& message, MessagingDone done)
        = 0;

    // Chatrooms: public rooms. Joining one the user is in answers kMessagingErrorAlreadyInChatroom.
    virtual void joinChatroom(const QString& chatroomId, MessagingResult<MessagingChatroom> done) = 0;
    virtual void leaveChatroom(const QString& chatroomId, MessagingDone done) = 0;
    virtual void fetchChatrooms(MessagingResult<QList<MessagingChatroom>> done) = 0;
    virtual void fetchChatroomInfo(const QString& chatroomId, MessagingResult<MessagingChatroom> done) = 0;
    virtual void fetchChatroomOccupants(const QString& chatroomId, MessagingResult<QStringList> done) = 0;

    // The buddy list (the roster) with the follow state of each; addBuddy asks to follow both ways.
    virtual QList<MessagingBuddy> buddyList() = 0;
    virtual void addBuddy(const QString& username, MessagingDone done) = 0;

    // The launch hand-over and the device token of the remote notifications.
    virtual void didFinishLaunchingWithOptions(const QVariant& application, const QVariantMap& launchOptions) = 0;
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(
        const QVariant& application, const QByteArray& deviceToken)
        = 0;

    // The nine forwarded application notifications; `application` is the notification's object.
    virtual void applicationEvent(ApplicationEvent event, const QVariant& application) = 0;
    // The device's network came back (or went): a kit waiting to reconnect tries at once.
    virtual void reachabilityDidChange(bool reachable) { Q_UNUSED(reachable) }
    void applicationDidFinishLaunching(const QVariant& a) { applicationEvent(ApplicationEvent::DidFinishLaunching, a); }
    void applicationDidEnterBackground(const QVariant& a) { applicationEvent(ApplicationEvent::DidEnterBackground, a); }
    void applicationWillEnterForeground(const QVariant& a)
    {
        applicationEvent(ApplicationEvent::WillEnterForeground, a);
    }
    void applicationDidBecomeActive(const QVariant& a) { applicationEvent(ApplicationEvent::DidBecomeActive, a); }
    void applicationWillResignActive(const QVariant& a) { applicationEvent(ApplicationEvent::WillResignActive, a); }
    void applicationDidReceiveMemoryWarning(const QVariant& a)
    {
        applicationEvent(ApplicationEvent::DidReceiveMemoryWarning, a);
    }
    void applicationWillTerminate(const QVariant& a) { applicationEvent(ApplicationEvent::WillTerminate, a); }
    void applicationProtectedDataWillBecomeUnavailable(const QVariant& a)
    {
        applicationEvent(ApplicationEvent::ProtectedDataWillBecomeUnavailable, a);
    }
    void applicationProtectedDataDidBecomeAvailable(const QVariant& a)
    {
        applicationEvent(ApplicationEvent::ProtectedDataDidBecomeAvailable, a);
    }

    // The push options of the signed-in account (the defaults while signed out or never set). An
    // update keeps them for that account and completes on a later turn of the event loop; signed
    // out it fails with kMessagingErrorNotLoggedIn.
    MessagingPushOptions pushOptions() const;
    void updatePushOptions(const MessagingPushOptions& options, MessagingDone done);

    // The chat manager's delegates, called in the order they were added. Adding one twice keeps one.
    void addDelegate(ChatManagerDelegate* delegate);
    void removeDelegate(ChatManagerDelegate* delegate);
    // The delegates still alive.
    QList<ChatManagerDelegate*> delegates() const;

protected:
    // Calls every live delegate; a delegate removed or destroyed during the walk is skipped.
    void notifyDelegates(const std::function<void(ChatManagerDelegate&)>& call);

private:
    struct Entry {
        ChatManagerDelegate* delegate;
        std::weak_ptr<char> alive;
    };
    std::vector<Entry> m_delegates;
    QHash<QString, MessagingPushOptions> m_pushOptions;
};

} // namespace platform
