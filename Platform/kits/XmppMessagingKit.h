#pragma once

#include "Platform/kits/MessageStore.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/XmppStanzas.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <memory>
#include <mutex>

class QNetworkAccessManager;
class QSocketNotifier;
typedef struct _xmpp_conn_t xmpp_conn_t;

namespace platform {

// Where the messaging server is: the configuration's [messaging] section.
struct XmppServer {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 5222;
    QString domain = QStringLiteral("localhost");
    QString conference; // the rooms' service; "conference." + domain when empty
    QString chatrooms; // the public rooms' service; "chatrooms." + domain when empty
    QString upload; // the HTTP upload service; "upload." + domain when empty
    QString caFile; // extra certificate authority for a server off this machine
    int connectTimeoutMs = 5000;
    int pingIntervalMs = 20000; // a silent connection is probed this often…
    int pingTimeoutMs = 5000; // …and dropped when the probe is not answered in time
    // A lost session is tried again after reconnectDelayMs, then after twice as long each time up to
    // reconnectMaxDelayMs (each wait with jitter); at once when the network or the app comes back.
    int reconnectDelayMs = 100;
    int reconnectMaxDelayMs = 30000;
    // A message the server has not taken this long after it was sent is shown as failed.
    int sendTimeoutMs = 30000;

    static XmppServer fromConfig();
    QString conferenceDomain() const
    {
        return conference.isEmpty() ? QStringLiteral("conference.") + domain : conference;
    }
    QString chatroomDomain() const { return chatrooms.isEmpty() ? QStringLiteral("chatrooms.") + domain : chatrooms; }
    QString uploadDomain() const { return upload.isEmpty() ? QStringLiteral("upload.") + domain : upload; }
};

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
    QString currentUsername() const override { return m_loggedIn ? m_username : QString(); }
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
    bool isConnected() const { return m_connected; }
    QString stateFilePath() const;
    QList<ApplicationEvent> recordedEvents() const { return m_events; }
    // Number of sessions opened since log-in (1 + reconnections).
    int sessionCount() const { return m_sessionCount; }

    // libstrophe's callbacks, in C: they land here.
    struct Glue;

private:
    class Connection;
    using IqReply = std::function<void(xmpp_stanza_t* reply)>; // null: no answer in time

    void loadState();
    void saveState() const;
    void later(std::function<void()> task);
    void openSession();
    void closeSession(bool clean);
    void onConnected();
    void onDisconnected(int error, int streamErrorType, bool hadStreamError);
    void scheduleReconnect();
    void reconnectNow();
    // The bound on a send: armed when a message goes (again), cleared when the server has it.
    void armSendBound(const QString& messageId);
    void checkSendBounds();
    void probeSent();
    void takenByServer(const QStringList& messageIds);
    void finishLogin(const std::optional<MessagingError>& error);
    void openStore();
    void sendIq(xmpp_stanza_t* iq, IqReply reply, int timeoutMs = 10000);
    void send(xmpp_stanza_t* stanza);
    void syncArchive(const QString& afterId);
    void finishSync();
    void announceSynced();
    void flushPending();
    void transmit(const MessagingMessage& message);
    void uploadThenSend(MessagingMessage message);
    void handleMessage(xmpp_stanza_t* stanza, bool fromArchive, const QString& archiveId);
    void handlePresence(xmpp_stanza_t* stanza);
    void handleIq(xmpp_stanza_t* stanza);
    void handleRosterItems(xmpp_stanza_t* query, bool replace);
    void storeIncoming(MessagingMessage m, bool fromArchive);
    void setDeliveryState(const QString& messageId, MessageDeliveryState state);
    void fail(const QString& messageId, const MessagingError& error);
    void sendReceipt(const QString& toUser, const QString& messageId);
    void ping();
    void fetch(const MessagingMessage& message, bool thumbnail, MessagingResult<MessagingMessage> done);
    QString attachmentPath(const MessagingMessage& m, bool thumbnail) const;
    QString bareJid(const QString& user) const;
    QString roomJid(const QString& room) const;
    template <class T> void answer(MessagingResult<T> done, std::optional<T> value, std::optional<MessagingError> e);
    void answer(MessagingDone done, std::optional<MessagingError> e);

    // Groups and rooms.
    void saveGroups();
    void loadGroups();
    void enterRoom(const QString& room, std::function<void(std::optional<MessagingError>)> entered);
    void configureRoom(const QString& room, const QList<std::pair<QString, QString>>& fields, MessagingDone done);
    void setAffiliations(const QStringList& usernames, const QString& groupId, const QString& affiliation,
        MessagingResult<MessagingGroup> done);
    void setAffiliation(const QString& room, const QString& user, const QString& affiliation, const QString& reason,
        MessagingDone done);
    void fetchAffiliation(const QString& room, const QString& affiliation, MessagingResult<QStringList> done);
    void fetchRoomInfo(const QString& room, MessagingResult<MessagingGroup> done);
    void refreshGroup(const QString& groupId, MessagingResult<MessagingGroup> done);
    void rememberGroup(const MessagingGroup& group);
    void forgetGroup(const QString& groupId, MessagingLeaveReason reason);
    std::optional<MessagingError> refuseForMember(const QString& groupId, bool membersMayDo) const;
    void rejoinRooms();

    XmppServer m_server;
    xmpp::Domains m_domains;
    QString m_directory;
    QString m_appKey;
    bool m_started = false;
    bool m_busy = false;
    bool m_loggedIn = false;
    bool m_autoLogin = false;
    bool m_connected = false;
    bool m_restoring = false;
    QString m_username;
    QString m_password; // in memory for reconnections only; kept on disk solely in the keychain
    // Signed in at the last exit, but its password was not kept: the state stays for the next start.
    QString m_unrestoredUser;
    QString m_resource;
    LoginCompletion m_loginCompletion;
    std::unique_ptr<Connection> m_connection;
    // Swapped only on the GUI thread (log-in, log-off), under m_storeSwap, because updateMessageExt
    // takes its own reference from a worker; the store itself is safe from any thread.
    std::shared_ptr<MessageStore> m_store;
    std::mutex m_storeSwap;
    QHash<QString, IqReply> m_iqs;
    QTimer m_connectTimer;
    QTimer m_pingTimer;
    QTimer m_reconnectTimer;
    int m_reconnectAttempts = 0;
    // Own messages not yet taken by the server, with the time (ms since 1970) they fail at.
    QHash<QString, qint64> m_sendDeadlines;
    QTimer m_sendBoundTimer;
    // Sent in this session since the last probe; the probe's answer proves the server read them.
    QStringList m_unprobed;
    bool m_probeQueued = false;
    // Failed for want of the server's answer in time: a late answer takes the failure back.
    QSet<QString> m_failedByBound;
    QString m_pingId;
    // Receipts sent in this session, as "sender/id".
    QSet<QString> m_receiptsSent;
    // Messages whose attachment is on its way up: they go when the upload ends, never before.
    QSet<QString> m_uploading;
    // Stanzas received in this session, and how many when the outstanding probe went out: a server
    // that keeps sending (a long history sync) is alive even when the probe's answer is queued.
    quint64 m_stanzasIn = 0;
    quint64 m_stanzasAtPing = 0;
    int m_sessionCount = 0;
    qint64 m_lastTimestamp = 0;
    bool m_serverSpoke = false;
    QNetworkAccessManager* m_network = nullptr;

    // History sync of the current session.
    QString m_syncQuery;
    bool m_syncing = false;
    QString m_lastArchiveId;
    QList<MessagingMessage> m_offline;

    QHash<QString, MessagingGroup> m_groups;
    QStringList m_groupOrder;
    QSet<QString> m_joinedRooms; // rooms with a presence of ours in this session
    QHash<QString, QStringList> m_roomOccupants;
    QHash<QString, std::function<void(std::optional<MessagingError>)>> m_entering;
    QHash<QString, MessagingChatroom> m_chatrooms;
    QList<MessagingBuddy> m_buddies;
    QByteArray m_deviceToken;
    QList<ApplicationEvent> m_events;
};

} // namespace platform
