/*
 * Keeps chat messages, conversations and small key/value settings in one SQLite database. Calls on
 * the data take m_mutex, run short-lived statements and return copies. Messages are keyed by
 * conversation, sender and id; bodies and extensions are stored as JSON text. Building the
 * conversation list is costly, so conversations() keeps the last one and repairs it: a write that
 * can alter an entry calls forget, and the next listing reads that entry again. A new kind of
 * write to either table has to do the same, or the list shows old data.
 */
#include "Platform/kits/MessageStore.h"

#include "Platform/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace platform {

namespace {

// A prepared statement that finalises itself; texts bind as UTF-8 copies.
class Statement {
public:
    // A failed prepare, or no database at all, leaves m_stmt null; step and run then return false,
    // so callers see no row or a failed write without testing each prepare.
    Statement(sqlite3* db, const char* sql)
    {
        if (db)
            sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    // Finalising also ends the read that a SELECT stepped to a row still holds open. On null it
    // does nothing.
    ~Statement() { sqlite3_finalize(m_stmt); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Statement& bind(int i, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; u is gone when this returns, while
        // the statement runs later.
        sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, const QByteArray& v)
    {
        // JSON is bound as text and not as a blob, since SQLite does not count a blob equal to a
        // text such as '{}'.
        sqlite3_bind_text(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, qint64 v)
    {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    // True only while there is a row to read; the end of the rows and an error both give false.
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    // Ready to run again with new values.
    void reset()
    {
        // SQLite refuses new values on a statement that was stepped to a row and not reset, and a
        // reset alone keeps the old values, hence both calls.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    // For statements without result rows: success is SQLITE_DONE, so a constraint failure or a
    // busy database gives false.
    bool run() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_DONE; }
    QString text(int col) const
    {
        // The text is fetched before its length, because the fetch may convert the value and the
        // length must be that of the converted text. NULL gives a null string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col)) : QString();
    }
    QByteArray bytes(int col) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        return p ? QByteArray(p, sqlite3_column_bytes(m_stmt, col)) : QByteArray();
    }
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Ids are unique per sender only: where a call names a message by its id alone, the user's own
// message is meant first (the delivery a row shows), else the newest copy stored.
constexpr const char* kPreferredCopy = " ORDER BY outgoing DESC, seq DESC LIMIT 1";

// The order is a contract: readMessage reads these as columns 0 to 13, and bindMessage fills the
// same ones as parameters 1 to 14. A new column has to be added in all three places and in the
// INSERT and UPDATE texts.
constexpr const char* kMessageColumns = "id, chatter, chat_type, sender, receiver, group_sender, ts, is_read, "
                                        "is_read_acked, delivery, outgoing, encrypted, ext, bodies";

MessagingMessage readMessage(const Statement& s)
{
    MessagingMessage m;
    m.messageId = s.text(0);
    m.conversationChatter = s.text(1);
    // Clamped before the cast, so a stored number out of range still lands in 0 to 2: 7 becomes 2,
    // -1 becomes 0. NULL reads as 0.
    m.messageType = MessagingConversationType(std::clamp<qint64>(s.integer(2), 0, 2));
    m.from = s.text(3);
    m.to = s.text(4);
    m.groupSenderName = s.text(5);
    m.timestamp = s.integer(6);
    m.isRead = s.integer(7) != 0;
    m.isReadAcked = s.integer(8) != 0;
    m.deliveryState = MessageDeliveryState(std::clamp<qint64>(s.integer(9), 0, 3));
    m.isOutgoing = s.integer(10) != 0;
    m.requireEncryption = s.integer(11) != 0;
    m.ext = MessageStore::extFromJson(s.bytes(12));
    m.bodies = MessageStore::bodiesFromJson(s.bytes(13));
    return m;
}

// Parameters count from 1, one more than the columns readMessage reads. insert adds a fifteenth
// for the receipt; update uses some of the numbers twice, as new values and as the key.
void bindMessage(Statement& s, const MessagingMessage& m)
{
    s.bind(1, m.messageId)
        .bind(2, m.conversationChatter)
        .bind(3, qint64(m.messageType))
        .bind(4, m.from)
        .bind(5, m.to)
        .bind(6, m.groupSenderName)
        .bind(7, m.timestamp)
        .bind(8, qint64(m.isRead))
        .bind(9, qint64(m.isReadAcked))
        .bind(10, qint64(m.deliveryState))
        .bind(11, qint64(m.isOutgoing))
        .bind(12, qint64(m.requireEncryption))
        .bind(13, MessageStore::extToJson(m.ext))
        .bind(14, MessageStore::bodiesToJson(m.bodies));
}

QJsonObject sizeToJson(QSize s)
{
    return QJsonObject { { "w", s.width() }, { "h", s.height() } };
}
// A missing size reads as 0 by 0. A default QSize is written as -1 and -1 and comes back the same.
QSize sizeFromJson(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    return QSize(o.value("w").toInt(), o.value("h").toInt());
}

} // namespace

// An empty path gives a database in memory that lives as long as this object. When the open or the
// set-up fails, m_db stays null: exec refuses, statements prepare nothing, and writes that report
// a result report failure.
MessageStore::MessageStore(const QString& path)
{
    QByteArray file = ":memory:";
    if (!path.isEmpty()) {
        makePrivateFolder(QFileInfo(path).absolutePath());
        file = QFile::encodeName(path);
    }
    if (sqlite3_open_v2(
            file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // SQLite may hand out a handle even for a failed open, and it has to be closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // Done after the open, which creates a missing file.
    if (!path.isEmpty())
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A statement that meets another connection's lock tries again for up to about two seconds
    // before it fails.
    sqlite3_busy_timeout(m_db, 2000);
    // WAL keeps a reader (the chat screen's worker) from waiting on the kit's writes.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // migrate goes first, since CREATE TABLE IF NOT EXISTS leaves a table of the older layout as
    // it is. The indexes come after it, because dropping the old messages table drops its indexes
    // too. user_version is written last, so a set-up that stops once messages exists goes through
    // migrate again at the next open. In the receipt column 0 means none owed, 1 owed and 2
    // settled.
    const bool ok = migrate()
        && exec("CREATE TABLE IF NOT EXISTS messages(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL, "
                "chatter TEXT NOT NULL, chat_type INTEGER, sender TEXT NOT NULL DEFAULT '', receiver TEXT, "
                "group_sender TEXT, ts INTEGER, is_read INTEGER, is_read_acked INTEGER, delivery INTEGER, "
                "outgoing INTEGER, encrypted INTEGER, ext TEXT, bodies TEXT, receipt INTEGER NOT NULL DEFAULT 0, "
                "UNIQUE(chatter, sender, id))")
        && exec("CREATE INDEX IF NOT EXISTS messages_by_time ON messages(chatter, ts, seq)")
        && exec("CREATE INDEX IF NOT EXISTS messages_by_id ON messages(id)")
        && exec("CREATE INDEX IF NOT EXISTS messages_unread ON messages(chatter) WHERE is_read = 0 AND outgoing = 0")
        && exec("CREATE INDEX IF NOT EXISTS messages_pending ON messages(delivery) WHERE outgoing = 1")
        && exec("CREATE INDEX IF NOT EXISTS messages_receipt_owed ON messages(receipt) WHERE receipt = 1")
        && exec("CREATE TABLE IF NOT EXISTS conversations(chatter TEXT PRIMARY KEY, type INTEGER, ext TEXT)")
        && exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT)") && exec("PRAGMA user_version = 2");
    if (!ok) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

// Brings an older file to layout 2; true also when there is nothing to do. Rows are copied into
// tables with new names, which then take the place of the old ones. OR IGNORE keeps the first of
// the rows whose folded keys collide, so ORDER BY decides which one stays. For conversations the
// test against '{}' gives 0 for a row with an extension and 1 for one without: "Bob" with an
// extension is copied first, and a bare "bob" is then ignored.
bool MessageStore::migrate()
{
    // Read in statements that are finished before the tables change: an open one would lock them.
    const auto number = [this](const char* sql) {
        Statement s(m_db, sql);
        return s.step() ? s.integer(0) : 0;
    };
    // A new file has version 0 and no messages table, so it is left to the constructor.
    if (number("PRAGMA user_version") >= 2
        || number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'messages'") == 0)
        return true;
    // The first stores keyed a message on its id alone, so a second sender's message with the same id
    // was dropped, and kept user names as they were typed. One transaction rebuilds both tables: every
    // message stays, in its order and state, under the key of conversation, sender and id, and the
    // conversations whose names differed only in case become one (the one with an extension wins).
    // Messages already stored owe no receipt: their senders were answered when they came.
    const bool ok = exec("BEGIN IMMEDIATE")
        && exec("CREATE TABLE messages_keyed(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL, "
                "chatter TEXT NOT NULL, chat_type INTEGER, sender TEXT NOT NULL DEFAULT '', receiver TEXT, "
                "group_sender TEXT, ts INTEGER, is_read INTEGER, is_read_acked INTEGER, delivery INTEGER, "
                "outgoing INTEGER, encrypted INTEGER, ext TEXT, bodies TEXT, receipt INTEGER NOT NULL DEFAULT 0, "
                "UNIQUE(chatter, sender, id))")
        && exec("INSERT OR IGNORE INTO messages_keyed(seq, id, chatter, chat_type, sender, receiver, group_sender, ts, "
                "is_read, is_read_acked, delivery, outgoing, encrypted, ext, bodies, receipt) SELECT seq, id, "
                "lower(chatter), chat_type, lower(coalesce(sender, '')), lower(receiver), lower(group_sender), ts, "
                "is_read, is_read_acked, delivery, outgoing, encrypted, ext, bodies, 0 FROM messages ORDER BY seq")
        && exec("DROP TABLE messages") && exec("ALTER TABLE messages_keyed RENAME TO messages")
        && exec("CREATE TABLE IF NOT EXISTS conversations(chatter TEXT PRIMARY KEY, type INTEGER, ext TEXT)")
        && exec("CREATE TABLE conversations_folded(chatter TEXT PRIMARY KEY, type INTEGER, ext TEXT)")
        && exec("INSERT OR IGNORE INTO conversations_folded(chatter, type, ext) SELECT lower(chatter), type, ext "
                "FROM conversations ORDER BY coalesce(ext, '{}') = '{}'")
        && exec("DROP TABLE conversations") && exec("ALTER TABLE conversations_folded RENAME TO conversations")
        && exec("PRAGMA user_version = 2") && exec("COMMIT");
    // A failed step leaves the transaction open; rolling back restores the old tables, and the
    // constructor then gives up the database.
    if (!ok)
        exec("ROLLBACK");
    return ok;
}

MessageStore::~MessageStore()
{
    // SQLite will not close a connection that still has unfinalised statements; here they are
    // locals that end with their call.
    sqlite3_close(m_db);
}

bool MessageStore::exec(const char* sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Adds a message and, with the first one of a chatter, its conversation. The UNIQUE key makes a
// repeat harmless: the same chatter, sender and id a second time returns false and leaves the
// stored row, its read state and its receipt as they were, while the same id from another sender
// becomes a row of its own.
bool MessageStore::insert(const MessagingMessage& message, bool owesReceipt)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db,
        "INSERT OR IGNORE INTO messages(id, chatter, chat_type, sender, receiver, group_sender, ts, is_read, "
        "is_read_acked, delivery, outgoing, encrypted, ext, bodies, receipt) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    bindMessage(s, message);
    // Only a received message is answered with a receipt.
    s.bind(15, qint64(owesReceipt && !message.isOutgoing ? 1 : 0));
    if (!s.run())
        return false;
    // Read before the conversation is inserted, because that statement would replace the count.
    const bool added = sqlite3_changes(m_db) > 0;
    if (added) {
        // A conversation that exists already keeps its type and extension.
        Statement c(m_db, "INSERT OR IGNORE INTO conversations(chatter, type, ext) VALUES(?, ?, '{}')");
        c.bind(1, message.conversationChatter).bind(2, qint64(message.messageType)).run();
        forget(message.conversationChatter);
    }
    return added;
}

// One transaction for the whole batch saves a commit for each message. insert(m) locks m_mutex
// again on the same thread, so the mutex has to be recursive. The result counts the new ones:
// three messages of which one is already stored give 2.
int MessageStore::insert(const QList<MessagingMessage>& messages)
{
    std::lock_guard lock(m_mutex);
    exec("BEGIN");
    int added = 0;
    for (const MessagingMessage& m : messages)
        added += insert(m) ? 1 : 0;
    exec("COMMIT");
    return added;
}

// The row is found by chatter, sender and id, so none of the three can be changed here: a message
// with a different sender matches nothing and gives false. Numbered parameters let one bound value
// serve both SET and WHERE.
bool MessageStore::update(const MessagingMessage& message)
{
    std::lock_guard lock(m_mutex);
    // The id may be stored in other conversations too; forgetting one too many only costs another
    // read.
    forgetChatterOf(message.messageId);
    forget(message.conversationChatter);
    Statement s(m_db,
        "UPDATE messages SET id = ?1, chatter = ?2, chat_type = ?3, sender = ?4, receiver = ?5, group_sender = ?6, "
        "ts = ?7, is_read = ?8, is_read_acked = ?9, delivery = ?10, outgoing = ?11, encrypted = ?12, ext = ?13, "
        "bodies = ?14 WHERE id = ?1 AND chatter = ?2 AND sender = ?4");
    bindMessage(s, message);
    return s.run() && sqlite3_changes(m_db) > 0;
}

// The inner SELECT narrows an id shared by several senders to one seq, so that just the preferred
// copy changes.
bool MessageStore::updateExt(const QString& messageId, const QVariantMap& ext)
{
    std::lock_guard lock(m_mutex);
    forgetChatterOf(messageId);
    Statement s(m_db,
        (QByteArray("UPDATE messages SET ext = ? WHERE seq = (SELECT seq FROM messages WHERE id = ?") + kPreferredCopy
            + ")")
            .constData());
    s.bind(1, extToJson(ext)).bind(2, messageId);
    return s.run() && sqlite3_changes(m_db) > 0;
}

// True means the state really changed: the last condition skips a row already in that state, so
// setting the same new state twice gives true and then false.
bool MessageStore::setDeliveryState(const QString& messageId, MessageDeliveryState state)
{
    std::lock_guard lock(m_mutex);
    forgetChatterOf(messageId);
    // Only the user's own messages have a delivery to follow; a peer may have used the same id.
    Statement s(m_db, "UPDATE messages SET delivery = ? WHERE id = ? AND outgoing = 1 AND delivery <> ?");
    s.bind(1, qint64(state)).bind(2, messageId).bind(3, qint64(state));
    return s.run() && sqlite3_changes(m_db) > 0;
}

// Goes one way only, from 0 to 1; a second acknowledgement gives false.
bool MessageStore::setReadAcked(const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    forgetChatterOf(messageId);
    Statement s(m_db, "UPDATE messages SET is_read_acked = 1 WHERE id = ? AND is_read_acked = 0 AND outgoing = 1");
    s.bind(1, messageId);
    return s.run() && sqlite3_changes(m_db) > 0;
}

std::optional<MessagingMessage> MessageStore::message(const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    Statement s(
        m_db, (QByteArray("SELECT ") + kMessageColumns + " FROM messages WHERE id = ?" + kPreferredCopy).constData());
    s.bind(1, messageId);
    if (!s.step())
        return std::nullopt;
    return readMessage(s);
}

// This is the full key, so at most one row matches and no preferred copy has to be chosen.
std::optional<MessagingMessage> MessageStore::message(
    const QString& chatter, const QString& sender, const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db,
        (QByteArray("SELECT ") + kMessageColumns + " FROM messages WHERE chatter = ? AND sender = ? AND id = ?")
            .constData());
    s.bind(1, chatter).bind(2, sender).bind(3, messageId);
    if (!s.step())
        return std::nullopt;
    return readMessage(s);
}

// A peer's message that happens to carry the same id is not returned.
std::optional<MessagingMessage> MessageStore::outgoingMessage(const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    Statement s(
        m_db, (QByteArray("SELECT ") + kMessageColumns + " FROM messages WHERE id = ? AND outgoing = 1").constData());
    s.bind(1, messageId);
    if (!s.step())
        return std::nullopt;
    return readMessage(s);
}

// False for a message that never owed a receipt, for one already settled and for one not stored.
bool MessageStore::owesReceipt(const QString& chatter, const QString& sender, const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "SELECT 1 FROM messages WHERE chatter = ? AND sender = ? AND id = ? AND receipt = 1");
    s.bind(1, chatter).bind(2, sender).bind(3, messageId);
    return s.step();
}

// seq grows with each new row, so the debt stored first comes first.
QList<MessagingMessage> MessageStore::owedReceipts()
{
    std::lock_guard lock(m_mutex);
    QList<MessagingMessage> out;
    Statement s(
        m_db, (QByteArray("SELECT ") + kMessageColumns + " FROM messages WHERE receipt = 1 ORDER BY seq").constData());
    while (s.step())
        out << readMessage(s);
    return out;
}

// Moves 1 to 2 and not back to 0, which keeps an answered message apart from one that owed
// nothing. Of two calls for the same message only the first gives true. The receipt is not part of
// what readMessage returns, so no kept entry has to be forgotten.
bool MessageStore::settleReceipt(const QString& chatter, const QString& sender, const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "UPDATE messages SET receipt = 2 WHERE chatter = ? AND sender = ? AND id = ? AND receipt = 1");
    s.bind(1, chatter).bind(2, sender).bind(3, messageId);
    return s.run() && sqlite3_changes(m_db) > 0;
}

// Returns one page of history, oldest first. The query runs from the newest down so that LIMIT
// keeps the messages nearest to beforeTimestamp, and prepend turns them round: with times 10, 20,
// 30 and 40, a call with 40 and a count of 2 reads 30, then 20, and returns 20, 30. The limit in
// time is exclusive.
QList<MessagingMessage> MessageStore::load(const QString& chatter, qint64 beforeTimestamp, int count)
{
    std::lock_guard lock(m_mutex);
    QList<MessagingMessage> out;
    if (count <= 0)
        return out;
    Statement s(m_db,
        (QByteArray("SELECT ") + kMessageColumns
            + " FROM messages WHERE chatter = ? AND ts < ? ORDER BY ts DESC, seq DESC LIMIT ?")
            .constData());
    s.bind(1, chatter).bind(2, beforeTimestamp).bind(3, qint64(count));
    while (s.step())
        out.prepend(readMessage(s));
    return out;
}

// Gives the user's own messages in delivery states 0 and 1, in the order they were stored.
QList<MessagingMessage> MessageStore::pendingOutgoing()
{
    std::lock_guard lock(m_mutex);
    QList<MessagingMessage> out;
    Statement s(m_db,
        (QByteArray("SELECT ") + kMessageColumns
            + " FROM messages WHERE outgoing = 1 AND delivery IN (0, 1) ORDER BY seq")
            .constData());
    while (s.step())
        out << readMessage(s);
    return out;
}

qint64 MessageStore::messageCount(const QString& chatter)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "SELECT count(*) FROM messages WHERE chatter = ?");
    s.bind(1, chatter);
    return s.step() ? s.integer(0) : 0;
}

// Marks each copy with this id in the conversation, whoever sent it.
void MessageStore::markRead(const QString& chatter, const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    // The kept entry holds the unread count and the latest message with its read flag, and both
    // may change.
    forget(chatter);
    Statement s(m_db, "UPDATE messages SET is_read = 1 WHERE chatter = ? AND id = ?");
    s.bind(1, chatter).bind(2, messageId).run();
}

void MessageStore::markAllRead(const QString& chatter)
{
    std::lock_guard lock(m_mutex);
    forget(chatter);
    // The condition on is_read keeps rows that are already read from being written again.
    Statement s(m_db, "UPDATE messages SET is_read = 1 WHERE chatter = ? AND is_read = 0");
    s.bind(1, chatter).run();
}

void MessageStore::removeMessage(const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    // Has to come before the DELETE: the chatter is looked up through the row that is about to go.
    forgetChatterOf(messageId);
    Statement s(m_db,
        (QByteArray("DELETE FROM messages WHERE seq = (SELECT seq FROM messages WHERE id = ?") + kPreferredCopy + ")")
            .constData());
    s.bind(1, messageId).run();
}

// Unlike the call by id alone, this removes the copies of all senders, but in the one conversation
// only.
void MessageStore::removeMessage(const QString& chatter, const QString& messageId)
{
    std::lock_guard lock(m_mutex);
    forget(chatter);
    Statement s(m_db, "DELETE FROM messages WHERE chatter = ? AND id = ?");
    s.bind(1, chatter).bind(2, messageId).run();
}

// The conversation itself stays, without a latest message, and so is sorted as if its newest were
// at time 0.
void MessageStore::removeAllMessages(const QString& chatter)
{
    std::lock_guard lock(m_mutex);
    forget(chatter);
    Statement s(m_db, "DELETE FROM messages WHERE chatter = ?");
    s.bind(1, chatter).run();
}

void MessageStore::ensureConversation(const QString& chatter, MessagingConversationType type)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "INSERT OR IGNORE INTO conversations(chatter, type, ext) VALUES(?, ?, '{}')");
    // Nothing is forgotten when the conversation was there already, since its row, type included,
    // is left as it was.
    if (s.bind(1, chatter).bind(2, qint64(type)).run() && sqlite3_changes(m_db) > 0)
        forget(chatter);
}

namespace {

// The reads of one conversation, prepared once and run again for each conversation of a whole list:
// preparing them anew for every conversation cost more than running them.
struct ConversationReads {
    explicit ConversationReads(sqlite3* db)
        : ext(db, "SELECT ext FROM conversations WHERE chatter = ?")
        , latest(db,
              (QByteArray("SELECT ") + kMessageColumns
                  + " FROM messages WHERE chatter = ? ORDER BY ts DESC, seq DESC LIMIT 1")
                  .constData())
        , unread(db, "SELECT count(*) FROM messages WHERE chatter = ? AND is_read = 0 AND outgoing = 0")
    {
    }
    // Puts a conversation together from three queries. No conversation row leaves ext empty, no
    // message leaves latestMessage unset, and the user's own messages do not count as unread. Each
    // statement is reset right before use, because the read for the previous chatter left it
    // standing on its row.
    MessagingConversation read(const QString& chatter, MessagingConversationType type)
    {
        MessagingConversation c;
        c.chatter = chatter;
        c.type = type;
        ext.reset();
        if (ext.bind(1, chatter).step())
            c.ext = MessageStore::extFromJson(ext.bytes(0));
        latest.reset();
        if (latest.bind(1, chatter).step())
            c.latestMessage = readMessage(latest);
        unread.reset();
        if (unread.bind(1, chatter).step())
            c.unreadMessagesCount = int(unread.integer(0));
        return c;
    }
    Statement ext;
    Statement latest;
    Statement unread;
};

} // namespace

// The caller holds m_mutex. The result is read afresh: it neither comes from m_kept nor goes into
// it.
std::optional<MessagingConversation> MessageStore::conversationLocked(
    const QString& chatter, MessagingConversationType type)
{
    return ConversationReads(m_db).read(chatter, type);
}

// Nothing is returned for a chatter that has messages but no conversation row, as after
// removeConversation without deleting the messages.
std::optional<MessagingConversation> MessageStore::conversation(const QString& chatter)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "SELECT type FROM conversations WHERE chatter = ?");
    s.bind(1, chatter);
    if (!s.step())
        return std::nullopt;
    return conversationLocked(chatter, MessagingConversationType(std::clamp<qint64>(s.integer(0), 0, 2)));
}

// Takes the cheapest of three ways. With nothing written since the last list, the kept list is
// returned as it is; with a few conversations written, only those are moved within it; otherwise
// the list is built again from the table. Even that build takes unchanged entries from m_kept, so
// a chatter is read only if it was forgotten, is new or has another type.
QList<MessagingConversation> MessageStore::conversations()
{
    std::lock_guard lock(m_mutex);
    // Comes before any kept data is used, since forget hears only of writes made through this
    // object.
    forgetAllIfChangedElsewhere();
    if (m_keptListValid && m_written.isEmpty())
        return m_keptList;
    if (m_keptListValid && m_written.size() <= kMendableWrites) {
        mendKeptList();
        return m_keptList;
    }
    // The build below covers these writes: forget has already taken their entries out of m_kept.
    m_written.clear();
    QList<MessagingConversation> out;
    QList<std::pair<QString, MessagingConversationType>> keys;
    m_rowids.clear();
    {
        Statement s(m_db, "SELECT chatter, type, rowid FROM conversations");
        while (s.step()) {
            keys.append({ s.text(0), MessagingConversationType(std::clamp<qint64>(s.integer(1), 0, 2)) });
            // The sort needs the rowids to settle ties, so they are all in place before it runs.
            m_rowids.insert(keys.constLast().first, s.integer(2));
        }
    }
    // Only the conversations written since the last list are read again.
    std::optional<ConversationReads> reads;
    out.reserve(keys.size());
    for (const auto& [chatter, type] : keys) {
        const auto kept = m_kept.constFind(chatter);
        if (kept != m_kept.constEnd() && kept->type == type) {
            out << *kept;
            continue;
        }
        // The three statements are prepared only when the first conversation has to be read.
        if (!reads)
            reads.emplace(m_db);
        out << reads->read(chatter, type);
        m_kept.insert(chatter, out.constLast());
    }
    // Newest conversation first, as a conversation list shows them; of two as new, the one made first.
    std::sort(out.begin(), out.end(),
        [this](const MessagingConversation& a, const MessagingConversation& b) { return listedBefore(a, b); });
    m_keptList = out;
    m_keptListValid = true;
    return out;
}

// Orders by the newest message, later first, and a conversation without messages counts as time 0.
// Times of 500 and 300 put the first ahead; two empty conversations with rowids 2 and 5 keep that
// order. Both the full sort and mendKeptList use this one rule, so a mended list comes out like a
// rebuilt one. The rowids in m_rowids have to be current before it is called.
bool MessageStore::listedBefore(const MessagingConversation& a, const MessagingConversation& b) const
{
    const qint64 newestA = a.latestMessage ? a.latestMessage->timestamp : 0;
    const qint64 newestB = b.latestMessage ? b.latestMessage->timestamp : 0;
    if (newestA != newestB)
        return newestA > newestB;
    return m_rowids.value(a.chatter) < m_rowids.value(b.chatter);
}

void MessageStore::mendKeptList()
{
    // Each conversation written since the last list leaves its place, is read again and goes where the
    // whole list would sort it.
    std::optional<ConversationReads> reads;
    Statement typeOf(m_db, "SELECT type, rowid FROM conversations WHERE chatter = ?");
    // The exchange empties m_written while the loop goes on over the names it held.
    for (const QString& chatter : std::exchange(m_written, {})) {
        const auto was = std::find_if(m_keptList.cbegin(), m_keptList.cend(),
            [&chatter](const MessagingConversation& c) { return c.chatter == chatter; });
        // The old entry leaves before the new one is placed; otherwise the conversation would be
        // listed twice.
        if (was != m_keptList.cend())
            m_keptList.removeAt(was - m_keptList.cbegin());
        typeOf.reset();
        // No row means that the conversation was removed, so it stays out of the list.
        if (!typeOf.bind(1, chatter).step()) {
            m_rowids.remove(chatter);
            continue;
        }
        if (!reads)
            reads.emplace(m_db);
        MessagingConversation c
            = reads->read(chatter, MessagingConversationType(std::clamp<qint64>(typeOf.integer(0), 0, 2)));
        // Set before the search below, which compares rowids. A conversation removed and made
        // again may have a new one.
        m_rowids.insert(chatter, typeOf.integer(1));
        m_kept.insert(chatter, c);
        // A binary search works because the rest of the list is still in order: entries yet to be
        // mended keep their old values and their old places. The new entry goes before the first
        // one that is not listed ahead of it.
        const auto place = std::partition_point(
            m_keptList.cbegin(), m_keptList.cend(), [&](const MessagingConversation& o) { return listedBefore(o, c); });
        m_keptList.insert(place - m_keptList.cbegin(), std::move(c));
    }
}

// Called with m_mutex held for a write that may change what the list shows. The entry is dropped
// from m_kept, and its name is noted for mending as long as there is a valid list; without one the
// next call builds the list anyway and needs no note.
void MessageStore::forget(const QString& chatter)
{
    m_kept.remove(chatter);
    if (m_keptListValid)
        m_written.insert(chatter);
}

// One id may be stored in several conversations, so all of them are forgotten. It finds them
// through the stored rows, which must still be there.
void MessageStore::forgetChatterOf(const QString& messageId)
{
    Statement s(m_db, "SELECT chatter FROM messages WHERE id = ?");
    s.bind(1, messageId);
    while (s.step())
        forget(s.text(0));
}

// Drops what is kept from earlier lists once another connection has committed to the file, as
// there is no telling which conversations it touched.
void MessageStore::forgetAllIfChangedElsewhere()
{
    // data_version moves only with the commits of other connections to the file.
    Statement s(m_db, "PRAGMA data_version");
    const qint64 version = s.step() ? s.integer(0) : -1;
    // -1 stands for a version that could not be read; nothing is kept on the strength of it.
    if (version == m_dataVersion && version != -1)
        return;
    m_dataVersion = version;
    m_kept.clear();
    m_keptList.clear();
    m_keptListValid = false;
    m_written.clear();
    m_rowids.clear();
}

// Both deletes share a transaction, so another connection does not see the conversation gone and
// its messages still there. Without deleteMessages the messages stay stored and show up again if
// the conversation is made anew.
void MessageStore::removeConversation(const QString& chatter, bool deleteMessages)
{
    std::lock_guard lock(m_mutex);
    forget(chatter);
    exec("BEGIN");
    Statement s(m_db, "DELETE FROM conversations WHERE chatter = ?");
    s.bind(1, chatter).run();
    if (deleteMessages) {
        Statement m(m_db, "DELETE FROM messages WHERE chatter = ?");
        m.bind(1, chatter).run();
    }
    exec("COMMIT");
}

// Replaces the whole extension and does not merge it. A chatter without a conversation gets one of
// type 0; an existing one keeps its type.
void MessageStore::setConversationExt(const QString& chatter, const QVariantMap& ext)
{
    std::lock_guard lock(m_mutex);
    forget(chatter);
    Statement s(m_db,
        "INSERT INTO conversations(chatter, type, ext) VALUES(?1, 0, ?2) ON CONFLICT(chatter) DO UPDATE SET ext = ?2");
    s.bind(1, chatter).bind(2, extToJson(ext)).run();
}

// Messages left behind by a removed conversation are not counted, which keeps the total in step
// with the conversations that are listed.
int MessageStore::totalUnread()
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db,
        "SELECT count(*) FROM messages WHERE is_read = 0 AND outgoing = 0 AND chatter IN (SELECT chatter FROM "
        "conversations)");
    return s.step() ? int(s.integer(0)) : 0;
}

// A key that was never set gives nullopt, which a caller can tell from a stored empty text.
std::optional<QString> MessageStore::value(const QString& key)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "SELECT value FROM meta WHERE key = ?");
    s.bind(1, key);
    if (!s.step())
        return std::nullopt;
    return s.text(0);
}

// Inserts the key or, when it exists, overwrites its value in the same statement.
void MessageStore::setValue(const QString& key, const QString& value)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    s.bind(1, key).bind(2, value).run();
}

// An empty map gives {}, the same text that new conversations are stored with.
QByteArray MessageStore::extToJson(const QVariantMap& ext)
{
    return QJsonDocument(QJsonObject::fromVariantMap(ext)).toJson(QJsonDocument::Compact);
}

// Text that is not a JSON object gives an empty map. From {"a":"x","b":true,"n":5} only a and b
// are kept; nested objects, arrays and null go the way of the number.
QVariantMap MessageStore::extFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    // Only what an extension may hold: texts and booleans. Anything else from a peer is dropped.
    QVariantMap out;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it->isString())
            out.insert(it.key(), it->toString());
        else if (it->isBool())
            out.insert(it.key(), it->toBool());
    }
    return out;
}

// The keys are the stored format and have to match those in bodiesFromJson. Enums go out as
// integers, and the file length as a double, which holds whole numbers exactly up to 2 to the
// power of 53.
QByteArray MessageStore::bodiesToJson(const QList<MessageBody>& bodies)
{
    QJsonArray a;
    for (const MessageBody& b : bodies) {
        a.append(QJsonObject {
            { "type", int(b.type) },
            { "text", b.text },
            { "name", b.displayName },
            { "local", b.localPath },
            { "remote", b.remotePath },
            { "length", double(b.fileLength) },
            { "state", int(b.attachmentDownloadState) },
            { "size", sizeToJson(b.size) },
            { "thumbLocal", b.thumbnailLocalPath },
            { "thumbRemote", b.thumbnailRemotePath },
            { "thumbSize", sizeToJson(b.thumbnailSize) },
            { "thumbState", int(b.thumbnailDownloadState) },
            { "duration", b.duration },
            { "lat", b.latitude },
            { "lng", b.longitude },
            { "address", b.address },
        });
    }
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// Reads leniently: text that is not a JSON array gives no bodies, and a missing field gives its
// default. An entry that is not an object still yields a body, of type 1 with empty fields, so the
// number of bodies stays that of the array.
QList<MessageBody> MessageStore::bodiesFromJson(const QByteArray& json)
{
    QList<MessageBody> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array()) {
        const QJsonObject o = v.toObject();
        MessageBody b;
        // The range is enforced before the cast: 9 becomes 7, while 0 and a missing type become 1.
        b.type = MessageBodyType(std::clamp(o.value("type").toInt(1), 1, 7));
        b.text = o.value("text").toString();
        b.displayName = o.value("name").toString();
        b.localPath = o.value("local").toString();
        b.remotePath = o.value("remote").toString();
        b.fileLength = qint64(o.value("length").toDouble());
        // A missing state reads as 3, not as 0, and the thumbnail's state below follows the same
        // rule.
        b.attachmentDownloadState = AttachmentDownloadState(std::clamp(o.value("state").toInt(3), 0, 3));
        b.size = sizeFromJson(o.value("size"));
        b.thumbnailLocalPath = o.value("thumbLocal").toString();
        b.thumbnailRemotePath = o.value("thumbRemote").toString();
        b.thumbnailSize = sizeFromJson(o.value("thumbSize"));
        b.thumbnailDownloadState = AttachmentDownloadState(std::clamp(o.value("thumbState").toInt(3), 0, 3));
        b.duration = o.value("duration").toInt();
        b.latitude = o.value("lat").toDouble();
        b.longitude = o.value("lng").toDouble();
        b.address = o.value("address").toString();
        out << b;
    }
    return out;
}

} // namespace platform
