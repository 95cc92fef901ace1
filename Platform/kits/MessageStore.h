#pragma once

#include "Platform/kits/MessagingTypes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <mutex>
#include <optional>

struct sqlite3;

namespace platform {

// The messaging kit's local store of one user: messages, conversations with their extension
// dictionaries, and a few values of the kit's own (the last history id). SQLite through its C
// interface; every call is safe from any thread.
class MessageStore final {
public:
    // An empty path opens a private in-memory store.
    explicit MessageStore(const QString& path);
    ~MessageStore();
    MessageStore(const MessageStore&) = delete;
    MessageStore& operator=(const MessageStore&) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // Stores a message once: false when its conversation already holds one of this sender with this
    // id (nothing changes then); ids are unique per sender only. owesReceipt marks a received message
    // whose sender waits for the delivery receipt until the server shows it went (settleReceipt).
    bool insert(const MessagingMessage& message, bool owesReceipt = false);
    // Stores many in one transaction (a page of history); answers how many were new.
    int insert(const QList<MessagingMessage>& messages);
    // Replaces the stored fields of the message with this conversation, sender and id; false when
    // there is none.
    bool update(const MessagingMessage& message);
    bool updateExt(const QString& messageId, const QVariantMap& ext);
    bool setDeliveryState(const QString& messageId, MessageDeliveryState state);
    bool setReadAcked(const QString& messageId);
    // By id alone: the user's own message with that id first, else the newest one stored.
    std::optional<MessagingMessage> message(const QString& messageId);
    std::optional<MessagingMessage> message(const QString& chatter, const QString& sender, const QString& messageId);
    std::optional<MessagingMessage> outgoingMessage(const QString& messageId);
    // Delivery receipts owed to senders, oldest first; settled once the server has the receipt.
    QList<MessagingMessage> owedReceipts();
    bool owesReceipt(const QString& chatter, const QString& sender, const QString& messageId);
    bool settleReceipt(const QString& chatter, const QString& sender, const QString& messageId);
    // Up to count messages older than beforeTimestamp, oldest first.
    QList<MessagingMessage> load(const QString& chatter, qint64 beforeTimestamp, int count);
    // Outgoing messages still waiting for the server.
    QList<MessagingMessage> pendingOutgoing();
    qint64 messageCount(const QString& chatter);

    void markRead(const QString& chatter, const QString& messageId);
    void markAllRead(const QString& chatter);
    void removeMessage(const QString& messageId);
    void removeMessage(const QString& chatter, const QString& messageId);
    void removeAllMessages(const QString& chatter);

    // Conversations: those with a row of their own (made on demand) and those that hold messages.
    // The list is kept between calls: a write through this store drops the conversation it touches,
    // a commit by another connection to the same file drops them all.
    void ensureConversation(const QString& chatter, MessagingConversationType type);
    std::optional<MessagingConversation> conversation(const QString& chatter);
    QList<MessagingConversation> conversations();
    void removeConversation(const QString& chatter, bool deleteMessages);
    void setConversationExt(const QString& chatter, const QVariantMap& ext);
    int totalUnread();

    std::optional<QString> value(const QString& key);
    void setValue(const QString& key, const QString& value);

    // Serialising the extension dictionary and the bodies; an unreadable text gives an empty value.
    static QByteArray extToJson(const QVariantMap& ext);
    static QVariantMap extFromJson(const QByteArray& json);
    static QByteArray bodiesToJson(const QList<MessageBody>& bodies);
    static QList<MessageBody> bodiesFromJson(const QByteArray& json);

private:
    bool exec(const char* sql);
    // Brings a store written by an earlier version to the current tables; false leaves it unusable.
    bool migrate();
    std::optional<MessagingConversation> conversationLocked(const QString& chatter, MessagingConversationType type);
    // What the kept conversations lose when one changes; the chatter of a message is read before the
    // write that may move or remove it.
    void forget(const QString& chatter);
    void forgetChatterOf(const QString& messageId);
    void forgetAllIfChangedElsewhere();
    // Puts the conversations written since the last list back in their places in the kept list.
    void mendKeptList();
    // The list's order: newest first, and of two as new the one made first.
    bool listedBefore(const MessagingConversation& a, const MessagingConversation& b) const;
    // Past this many written conversations, listing them all again costs less than mending.
    static constexpr qsizetype kMendableWrites = 16;

    sqlite3* m_db = nullptr;
    std::recursive_mutex m_mutex;
    QHash<QString, MessagingConversation> m_kept;
    QList<MessagingConversation> m_keptList;
    bool m_keptListValid = false;
    // The conversations written since the kept list was made or mended, and the row of each listed.
    QSet<QString> m_written;
    QHash<QString, qint64> m_rowids;
    qint64 m_dataVersion = -1;
};

} // namespace platform
