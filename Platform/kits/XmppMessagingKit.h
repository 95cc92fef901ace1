#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"
#include "Platform/kits/xmpp/Session.h"

#include <QObject>
#include <memory>

namespace platform {

// The messaging kit on a standard XMPP server (Prosody here, any clustered server in a deployment),
// through libstrophe driven by Qt's event loop: no thread of its own, every call and callback on the
// GUI thread. Messages live in a SQLite store per signed-in user under `directory`; a session comes
// back by itself after a lost connection, and every new session first fetches what the server
// archived since the last message the store holds.
class XmppMessagingKit final : public QObject, public MessagingKit {
public:
    XmppMessagingKit(XmppServer server, const QString& directory);
    ~XmppMessagingKit() override;

    void start(const QString& appKey, const QString& apnsCertName) override;
    void login(const QString& username, const QString& password, LoginCompletion completion) override;
    void logoff(bool unbindDeviceToken, LogoffCompletion completion) override;
    bool isLoggedIn() const override { return m_loggedIn; }
    QString currentUsername() const override { return m_loggedIn ? username() : QString(); }
    void setAutoLoginEnabled(bool enabled) override;
    bool isAutoLoginEnabled() const override { return m_autoLogin; }
    std::optional<MessagingError> autoLoginError() const override;
    QList<MessagingConversation> loadAllConversationsFromDatabase(bool append2Chat) override;

    QList<MessagingConversation> conversations() override;
    MessagingConversation conversationForChatter(
        const QString& chatter, MessagingConversationType type, bool createIfNotExist) override;
    QList<MessagingMessage> loadMessages(const QString& chatter, qint64 beforeTimestamp, int count) override;
    std::optional<MessagingMessage> message(const QString& messageId) override;
    void markMessageAsRead(const QString& chatter, const QString& messageId) override;
    void markAllMessagesAsRead(const QString& chatter) override;
    void removeMessage(const QString& chatter, const QString& messageId) override;
    void removeAllMessages(const QString& chatter) override;
    void removeConversations(const QStringList& chatters, bool deleteMessages) override;
    void removeAllConversations(bool deleteMessages) override;
    void setConversationExt(const QString& chatter, const QVariantMap& ext) override;
    int totalUnreadMessagesCount() override;

    MessagingMessage sendMessage(MessagingMessage message) override;
    void resendMessage(const QString& messageId) override;
    void sendHasReadResponse(const MessagingMessage& message) override;
    bool insertMessage(const MessagingMessage& message) override;
    bool updateMessageExt(const QString& messageId, const QVariantMap& ext) override;
    void fetchMessageThumbnail(const MessagingMessage& message, MessagingResult<MessagingMessage> done) override;
    void fetchMessage(const MessagingMessage& message, MessagingResult<MessagingMessage> done) override;

    QList<MessagingGroup> groupList() override;
    void fetchGroupInfo(const QString& groupId, bool includesOccupants, MessagingResult<MessagingGroup> done) override;
    void createGroup(const QString& subject, const QString& description, const QStringList& invitees,
        const QString& welcomeMessage, int style, MessagingResult<MessagingGroup> done) override;
    void addOccupants(const QStringList& usernames, const QString& groupId, const QString& welcomeMessage,
        MessagingResult<MessagingGroup> done) override;
    void removeOccupants(
        const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done) override;
    void blockOccupants(
        const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done) override;
    void unblockOccupants(
        const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done) override;
    void fetchGroupBans(const QString& groupId, MessagingResult<QStringList> done) override;
    void destroyGroup(const QString& groupId, MessagingDone done) override;
    void leaveGroup(const QString& groupId, MessagingDone done) override;
    void blockGroup(const QString& groupId, MessagingDone done) override;
    void unblockGroup(const QString& groupId, MessagingDone done) override;
    void ignoreGroupPushNotification(const QString& groupId, bool ignore, MessagingDone done) override;
    void changeGroupSubject(
        const QString& subject, const QString& groupId, MessagingResult<MessagingGroup> done) override;
    void fetchPublicGroups(const QString& cursor, int pageSize, MessagingResult<MessagingGroupPage> done) override;
    void searchPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done) override;
    void joinPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done) override;
    void applyJoinPublicGroup(
        const QString& groupId, const QString& groupName, const QString& message, MessagingDone done) override;

    void joinChatroom(const QString& chatroomId, MessagingResult<MessagingChatroom> done) override;
    void leaveChatroom(const QString& chatroomId, MessagingDone done) override;
    void fetchChatrooms(MessagingResult<QList<MessagingChatroom>> done) override;
    void fetchChatroomInfo(const QString& chatroomId, MessagingResult<MessagingChatroom> done) override;
    void fetchChatroomOccupants(const QString& chatroomId, MessagingResult<QStringList> done) override;

    QList<MessagingBuddy> buddyList() override;
    void addBuddy(const QString& username, MessagingDone done) override;

    void didFinishLaunchingWithOptions(const QVariant& application, const QVariantMap& launchOptions) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(
        const QVariant& application, const QByteArray& deviceToken) override;
    void applicationEvent(ApplicationEvent event, const QVariant& application) override;
    void reachabilityDidChange(bool reachable) override;

    bool isStarted() const { return m_started; }
    // True while a server session is up (the kit stays signed in across a lost connection).
    bool isConnected() const { return m_session->isUp(); }
    QString stateFilePath() const;
    QList<ApplicationEvent> recordedEvents() const { return m_events; }
    // Number of sessions opened since log-in (1 + reconnections).
    int sessionCount() const { return m_session->sessionCount(); }

private:
    void loadState();
    void saveState() const;
    void closeSession(bool clean);
    void openStore();
    void onConnected();
    void onDisconnected(int error, int streamErrorType, bool hadStreamError);
    void onPresence(xmpp_stanza_t* stanza);
    void finishLogin(const std::optional<MessagingError>& error);
    // The user's name as the kit keeps it, whether signed in or not.
    const QString& username() const { return m_session->user(); }
    MessageStore* store() const { return m_session->store(); }

    // The parts, each on its own job; m_parts is how they find one another.
    std::unique_ptr<xmpp::Session> m_session;
    std::unique_ptr<xmpp::Roster> m_roster;
    std::unique_ptr<xmpp::Rooms> m_rooms;
    std::unique_ptr<xmpp::Groups> m_groups;
    std::unique_ptr<xmpp::PublicGroups> m_publicGroups;
    std::unique_ptr<xmpp::Chatrooms> m_chatrooms;
    std::unique_ptr<xmpp::Attachments> m_attachments;
    std::unique_ptr<xmpp::History> m_history;
    std::unique_ptr<xmpp::Inbox> m_inbox;
    std::unique_ptr<xmpp::Receipts> m_receipts;
    std::unique_ptr<xmpp::Outbox> m_outbox;
    xmpp::Parts m_parts;

    QString m_directory;
    QString m_appKey;
    bool m_started = false;
    bool m_busy = false;
    bool m_loggedIn = false;
    bool m_autoLogin = false;
    bool m_restoring = false;
    // Signed in at the last exit, but its password was not kept: the state stays for the next start.
    QString m_unrestoredUser;
    LoginCompletion m_loginCompletion;
    QByteArray m_deviceToken;
    QList<ApplicationEvent> m_events;
};

} // namespace platform
