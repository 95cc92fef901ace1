#pragma once

#include "Platform/kits/MessageStore.h"
#include "Platform/kits/MessagingKit.h"

#include <QObject>
#include <deque>
#include <mutex>
#include <utility>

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
    std::optional<platform::MessagingError> autoLoginError() const override { return lastAutoLoginError; }
    QList<platform::MessagingConversation> loadAllConversationsFromDatabase(bool append2Chat) override;

    // Conversations and messages live in a private in-memory store, as in the real kit.
    QList<platform::MessagingConversation> conversations() override;
    platform::MessagingConversation conversationForChatter(
        const QString& chatter, platform::MessagingConversationType type, bool createIfNotExist) override;
    QList<platform::MessagingMessage> loadMessages(const QString& chatter, qint64 beforeTimestamp, int count) override;
    std::optional<platform::MessagingMessage> message(const QString& messageId) override;
    void markMessageAsRead(const QString& chatter, const QString& messageId) override;
    void markAllMessagesAsRead(const QString& chatter) override;
    void removeMessage(const QString& chatter, const QString& messageId) override;
    void removeAllMessages(const QString& chatter) override;
    void removeConversations(const QStringList& chatters, bool deleteMessages) override;
    void removeAllConversations(bool deleteMessages) override;
    void setConversationExt(const QString& chatter, const QVariantMap& ext) override;
    int totalUnreadMessagesCount() override;

    // Sending stores the message as delivering and records it; nothing more happens by itself.
    platform::MessagingMessage sendMessage(platform::MessagingMessage message) override;
    void resendMessage(const QString& messageId) override;
    void sendHasReadResponse(const platform::MessagingMessage& message) override;
    bool insertMessage(const platform::MessagingMessage& message) override;
    // Saves into the store, as the real kit does, and records the save; safe from any thread.
    bool updateMessageExt(const QString& messageId, const QVariantMap& ext) override;
    QList<std::pair<QString, QVariantMap>> extSaves() const;
    void fetchMessageThumbnail(
        const platform::MessagingMessage& message, platform::MessagingResult<platform::MessagingMessage> done) override;
    void fetchMessage(
        const platform::MessagingMessage& message, platform::MessagingResult<platform::MessagingMessage> done) override;

    // Groups, chatrooms and buddies: each call is recorded by name in `calls` and answered on the next
    // turn of the event loop with `nextError`, or else with what the fields below hold.
    QList<platform::MessagingGroup> groupList() override { return groups; }
    void fetchGroupInfo(const QString& groupId, bool includesOccupants,
        platform::MessagingResult<platform::MessagingGroup> done) override;
    void createGroup(const QString& subject, const QString& description, const QStringList& invitees,
        const QString& welcomeMessage, int style, platform::MessagingResult<platform::MessagingGroup> done) override;
    void addOccupants(const QStringList& usernames, const QString& groupId, const QString& welcomeMessage,
        platform::MessagingResult<platform::MessagingGroup> done) override;
    void removeOccupants(const QStringList& usernames, const QString& groupId,
        platform::MessagingResult<platform::MessagingGroup> done) override;
    void blockOccupants(const QStringList& usernames, const QString& groupId,
        platform::MessagingResult<platform::MessagingGroup> done) override;
    void unblockOccupants(const QStringList& usernames, const QString& groupId,
        platform::MessagingResult<platform::MessagingGroup> done) override;
    void fetchGroupBans(const QString& groupId, platform::MessagingResult<QStringList> done) override;
    void destroyGroup(const QString& groupId, platform::MessagingDone done) override;
    void leaveGroup(const QString& groupId, platform::MessagingDone done) override;
    void blockGroup(const QString& groupId, platform::MessagingDone done) override;
    void unblockGroup(const QString& groupId, platform::MessagingDone done) override;
    void ignoreGroupPushNotification(const QString& groupId, bool ignore, platform::MessagingDone done) override;
    void changeGroupSubject(const QString& subject, const QString& groupId,
        platform::MessagingResult<platform::MessagingGroup> done) override;
    void fetchPublicGroups(
        const QString& cursor, int pageSize, platform::MessagingResult<platform::MessagingGroupPage> done) override;
    void searchPublicGroup(const QString& groupId, platform::MessagingResult<platform::MessagingGroup> done) override;
    void joinPublicGroup(const QString& groupId, platform::MessagingResult<platform::MessagingGroup> done) override;
    void applyJoinPublicGroup(const QString& groupId, const QString& groupName, const QString& message,
        platform::MessagingDone done) override;
    void joinChatroom(const QString& chatroomId, platform::MessagingResult<platform::MessagingChatroom> done) override;
    void leaveChatroom(const QString& chatroomId, platform::MessagingDone done) override;
    void fetchChatrooms(platform::MessagingResult<QList<platform::MessagingChatroom>> done) override;
    void fetchChatroomInfo(
        const QString& chatroomId, platform::MessagingResult<platform::MessagingChatroom> done) override;
    void fetchChatroomOccupants(const QString& chatroomId, platform::MessagingResult<QStringList> done) override;
    QList<platform::MessagingBuddy> buddyList() override { return buddies; }
    void addBuddy(const QString& username, platform::MessagingDone done) override;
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
    int conversationListReads = 0; // calls of conversations()
    QList<platform::ApplicationEvent> events;
    QList<QVariant> eventObjects;
    QList<QVariantMap> launchOptions;
    QList<QByteArray> deviceTokens;

    // The kit's state; tests may set it directly.
    bool loggedIn = false;
    bool autoLogin = false;
    std::optional<platform::MessagingError> lastAutoLoginError;
    QString username;
    QList<platform::MessagingConversation> loadedConversations; // what loadAllConversationsFromDatabase answers
    platform::MessageStore store { QString() };
    QList<platform::MessagingMessage> sentMessages;
    QStringList resentIds;
    QStringList readResponses; // message ids
    QStringList calls;
    std::optional<platform::MessagingError> nextError;
    QList<platform::MessagingGroup> groups;
    // Public groups the user is not in: found, paged and joined like the user's own public groups.
    QList<platform::MessagingGroup> publicGroups;
    QStringList lastApplication; // group id, group name, message
    QList<platform::MessagingChatroom> chatrooms;
    QStringList occupants;
    QList<platform::MessagingBuddy> buddies;

private:
    template <class T> void reply(const QString& call, platform::MessagingResult<T> done, std::optional<T> value);
    void reply(const QString& call, platform::MessagingDone done);
    std::optional<platform::MessagingGroup> group(const QString& id) const;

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
    mutable std::mutex m_extSavesMutex;
    QList<std::pair<QString, QVariantMap>> m_extSaves;
};

} // namespace fakes
