/*
 * Tests the message store against SQLite files: the cached conversation list, the identity of a
 * message, the upgrade of an older schema, and long random runs of writes. A store is filled
 * through its own calls, by a second connection or by raw SQL, and the list it then gives is
 * turned into strings and compared. Where the store's cache is in question, the yardstick is
 * either the expected list written out or a second store freshly opened on the same file. Order
 * matters throughout, as the list puts the conversation with the newest message first.
 */
#include "Platform/kits/MessageStore.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

namespace {

using platform::MessageStore;
using platform::MessagingConversation;
using platform::MessagingMessage;

// An incoming one-to-one message, so the sender is the conversation's own name. The id doubles as
// the text.
MessagingMessage received(const QString& chatter, const QString& id, qint64 timestamp, bool read = true)
{
    MessagingMessage m;
    m.messageId = id;
    m.conversationChatter = chatter;
    m.from = chatter;
    m.timestamp = timestamp;
    m.isRead = read;
    platform::MessageBody body;
    body.text = id;
    m.bodies = { body };
    return m;
}

// Each conversation as "chatter:latest id:unread", in list order.
QStringList summary(MessageStore& store)
{
    QStringList out;
    // A conversation without messages has no latest one and gives an empty id, as in "d::0".
    for (const MessagingConversation& c : store.conversations())
        out << QStringLiteral("%1:%2:%3")
                   .arg(c.chatter, c.latestMessage ? c.latestMessage->messageId : QString())
                   .arg(c.unreadMessagesCount);
    return out;
}

// The list is kept between calls; every write, through this store or another connection to the same
// file, shows in the next one.
TEST(MessageStoreTest, TheConversationListShowsEveryWriteSinceTheLastOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("messages.db"));
    MessageStore store(path);
    store.insert(received(QStringLiteral("a"), QStringLiteral("a1"), 100));
    store.insert(received(QStringLiteral("b"), QStringLiteral("b1"), 200, false));
    // Read once here so that the store has a list to keep; the checks after each later write then
    // show whether it was brought up to date. The message at 200 puts b ahead of a.
    ASSERT_EQ(summary(store), (QStringList { "b:b1:1", "a:a1:0" }));

    store.insert(received(QStringLiteral("a"), QStringLiteral("a2"), 300, false));
    EXPECT_EQ(summary(store), (QStringList { "a:a2:1", "b:b1:1" }));
    store.markAllRead(QStringLiteral("b"));
    store.markRead(QStringLiteral("a"), QStringLiteral("a2"));
    EXPECT_EQ(summary(store), (QStringList { "a:a2:0", "b:b1:0" }));

    // This write reaches the message inside the list, the next one the conversation itself; both
    // have to show in the same reading.
    store.updateExt(QStringLiteral("b1"), { { "real_name", "张三" } });
    store.setConversationExt(QStringLiteral("a"), { { "qrv_username", "赵" } });
    const QList<MessagingConversation> listed = store.conversations();
    // The order is still a, then b. value() returns a default for a missing row, so a short list
    // fails the check instead of stopping the program.
    EXPECT_EQ(listed.value(0).ext.value(QStringLiteral("qrv_username")), "赵");
    ASSERT_TRUE(listed.value(1).latestMessage);
    EXPECT_EQ(listed.value(1).latestMessage->ext.value(QStringLiteral("real_name")), "张三");

    store.removeMessage(QStringLiteral("a2"));
    // With a2 gone, a1 at 100 is the latest again, so the conversation falls back behind b1 at
    // 200.
    EXPECT_EQ(summary(store), (QStringList { "b:b1:0", "a:a1:0" }));
    store.removeConversation(QStringLiteral("a"), true);
    store.ensureConversation(QStringLiteral("d"), platform::MessagingConversationType::GroupChat);
    // The new conversation has no message to give it a time and stands last.
    EXPECT_EQ(summary(store), (QStringList { "b:b1:0", "d::0" }));

    {
        // A second connection writes to the file behind the first store's back; the message at 400
        // has to bring d to the top of the first store's list.
        MessageStore other(path);
        other.insert(received(QStringLiteral("d"), QStringLiteral("d1"), 400, false));
    }
    EXPECT_EQ(summary(store), (QStringList { "d:d1:1", "b:b1:0" }));
}

// Ids are unique per sender only: what a second sender numbers like the first is a message of its own,
// while a copy of one message (offline, archived, sent again) stays one.
TEST(MessageStoreTest, AMessageIsOneOfItsConversationAndSender)
{
    MessageStore store(QString {});
    MessagingMessage group = received(QStringLiteral("g1"), QStringLiteral("7"), 500);
    group.messageType = platform::MessagingConversationType::GroupChat;
    // In a group the conversation is the group and the sender is the member, so the two names
    // differ, unlike in a one-to-one chat.
    group.from = group.groupSenderName = QStringLiteral("x");
    MessagingMessage otherMember = group;
    otherMember.from = otherMember.groupSenderName = QStringLiteral("y");
    MessagingMessage mine = received(QStringLiteral("a"), QStringLiteral("1"), 600);
    // Same conversation and same id as the first patient's message; only the sender sets it apart.
    mine.from = QStringLiteral("doc");
    mine.isOutgoing = true;
    struct Case {
        const char* what;
        MessagingMessage message;
        bool stored;
    };
    // The order counts: a copy is refused only because its original was stored by an earlier row.
    // The patient's copy has the timestamp 300 instead of 100, so time plays no part in telling
    // messages apart.
    const Case cases[] = {
        { "first patient", received(QStringLiteral("a"), QStringLiteral("1"), 100), true },
        { "second patient, same id", received(QStringLiteral("b"), QStringLiteral("1"), 200), true },
        { "the first one's copy", received(QStringLiteral("a"), QStringLiteral("1"), 300), false },
        { "own message with the peer's id", mine, true },
        { "group member", group, true },
        { "another member, same id", otherMember, true },
        { "the member's copy", group, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.insert(c.message, true), c.stored) << c.what;
    // The received message and the user's own, both with id 1. The copy was not added.
    EXPECT_EQ(store.load(QStringLiteral("a"), 1000, 10).size(), 2);
    EXPECT_EQ(store.load(QStringLiteral("b"), 1000, 10).size(), 1);
    EXPECT_EQ(store.load(QStringLiteral("g1"), 1000, 10).size(), 2);
    // By id alone the user's own message is meant: its delivery is what a row shows.
    ASSERT_TRUE(store.message(QStringLiteral("1")));
    EXPECT_TRUE(store.message(QStringLiteral("1"))->isOutgoing);
    // A receipt is owed until settled, per message, never for the user's own.
    EXPECT_EQ(store.owedReceipts().size(), 4);
    // Five of the seven were stored and one of these is the user's own, which leaves four
    // receipts. The first call settles one and says so; the second finds nothing left to settle.
    EXPECT_TRUE(store.settleReceipt(QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("1")));
    EXPECT_FALSE(store.settleReceipt(QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("1")));
    // The message in a has the same id as the one just settled in b and still owes its receipt.
    EXPECT_TRUE(store.owesReceipt(QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("1")));
    EXPECT_FALSE(store.owesReceipt(QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("1")));
}

// A store written before messages were keyed by conversation and sender: on its first opening every
// message stays, the names that differed only in case become one conversation, and nothing old owes
// a receipt.
TEST(MessageStoreTest, AnEarlierStoreKeepsEveryMessageOnItsFirstOpening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("messages.db"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // Here id is unique across the whole table, whoever sent the message. The rows hold one
        // conversation under two spellings, Doc_101 and doc_101, with an outgoing message under
        // the first and an unread answer under the second.
        const char* earlier = R"(
CREATE TABLE messages(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, chatter TEXT NOT NULL,
  chat_type INTEGER, sender TEXT, receiver TEXT, group_sender TEXT, ts INTEGER, is_read INTEGER,
  is_read_acked INTEGER, delivery INTEGER, outgoing INTEGER, encrypted INTEGER, ext TEXT, bodies TEXT);
CREATE INDEX messages_by_time ON messages(chatter, ts, seq);
CREATE TABLE conversations(chatter TEXT PRIMARY KEY, type INTEGER, ext TEXT);
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);
INSERT INTO messages(id, chatter, chat_type, sender, receiver, ts, is_read, is_read_acked, delivery, outgoing,
  encrypted, ext, bodies) VALUES
  ('m1', 'Doc_101', 0, 'me', 'Doc_101', 100, 1, 0, 1, 1, 0, '{}', '[{"type":1,"text":"还在吗"}]'),
  ('m2', 'doc_101', 0, 'doc_101', 'me', 200, 0, 0, 2, 0, 0, '{"real_name":"张"}', '[{"type":1,"text":"在"}]'),
  ('m3', 'pat', 0, 'pat', 'me', 300, 1, 0, 2, 0, 0, '{}', '[{"type":1,"text":"谢谢"}]');
INSERT INTO conversations VALUES('Doc_101', 0, '{"tuwen":"tuwen"}'), ('doc_101', 0, '{}'), ('pat', 0, '{}');
INSERT INTO meta VALUES('lastArchiveId', 'A9');
)";
        ASSERT_EQ(sqlite3_exec(db, earlier, nullptr, nullptr, nullptr), SQLITE_OK);
        // The raw connection is closed before a store opens the file and changes its tables.
        sqlite3_close(db);
    }
    // The first pass converts the old file; the second opens the result, which shows that
    // converting is done once and loses nothing when the file is opened again.
    for (int opening = 0; opening < 2; ++opening) {
        MessageStore store(path);
        ASSERT_TRUE(store.isOpen()) << opening;
        const QList<MessagingMessage> doc = store.load(QStringLiteral("doc_101"), 1000, 10);
        // The messages of both spellings now lie under the lower-case name, oldest first: the one
        // at 100, then the one at 200.
        ASSERT_EQ(doc.size(), 2) << opening;
        EXPECT_EQ(doc[0].bodies.value(0).text, QStringLiteral("还在吗"));
        EXPECT_EQ(doc[0].deliveryState, platform::MessageDeliveryState::Delivering) << "a pending one still goes";
        EXPECT_EQ(doc[1].ext.value(QStringLiteral("real_name")), QStringLiteral("张"));
        // Newest first: m3 at 300, then m2 at 200, which is still unread.
        const QStringList before { "pat:m3:0", "doc_101:m2:1" };
        // The message added during the first pass has the time 400, so on the second opening its
        // conversation leads the list.
        EXPECT_EQ(summary(store), opening == 0 ? before : QStringList { "other:m3:0" } + before) << opening;
        EXPECT_EQ(
            store.conversation(QStringLiteral("doc_101"))->ext.value(QStringLiteral("tuwen")), QStringLiteral("tuwen"))
            << "the conversation with an extension wins";
        EXPECT_EQ(store.value(QStringLiteral("lastArchiveId")), QStringLiteral("A9"));
        EXPECT_EQ(store.owedReceipts().size(), opening == 0 ? 0 : 1) << "only the new message owes one";
        // This is m1, the outgoing message that was still being delivered when the old store was
        // closed.
        EXPECT_EQ(store.pendingOutgoing().size(), 1);
        if (opening == 0) {
            // The fault the new key mends: another patient's message with an id already stored.
            EXPECT_TRUE(store.insert(received(QStringLiteral("other"), QStringLiteral("m3"), 400), true));
        }
        // Stored in the first pass beside the other m3 and still there, once, in the second.
        EXPECT_EQ(store.load(QStringLiteral("other"), 1000, 10).size(), 1) << opening;
    }
}

// Only the conversations written since the last list are put back in it, each in its place: after any
// run of writes the list is the one a connection that keeps nothing reads.
TEST(MessageStoreTest, AfterAnyRunOfWritesTheListIsTheOneReadAfresh)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("messages.db"));
    MessageStore store(path);
    // Besides what summary shows, this takes in the extension's name, so a change made by
    // setConversationExt alone is noticed too.
    const auto listed = [](MessageStore& s) {
        QStringList out;
        for (const MessagingConversation& c : s.conversations())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(c.chatter, c.latestMessage ? c.latestMessage->messageId : QString())
                       .arg(c.unreadMessagesCount)
                       .arg(c.ext.value(QStringLiteral("name")).toString());
        return out;
    };
    // A fixed seed gives the same writes on every run, so a round that fails will fail again.
    std::mt19937 dice(58);
    // Gives 0 to n - 1 and needs n above zero; the list of names never runs empty, because removal
    // stops at five.
    const auto below = [&dice](int n) { return int(dice() % unsigned(n)); };
    qint64 clock = 1000;
    int made = 0;
    QStringList chatters;
    QHash<QString, QStringList> messagesOf;
    const auto say = [&](const QString& chatter) {
        // Numbered by how many messages the conversation has, as c0-0, c0-1. Since only the last
        // one is ever removed, a number is used again only after its message has gone.
        const QString id = QStringLiteral("%1-%2").arg(chatter).arg(messagesOf[chatter].size());
        // The clock moves on before each message, so no two share a time and the order of the list
        // is never left to a tie.
        store.insert(received(chatter, id, ++clock, below(2) == 0));
        messagesOf[chatter] << id;
    };
    for (int i = 0; i < 40; ++i) {
        chatters << QStringLiteral("c%1").arg(made++);
        say(chatters.last());
    }
    // This first reading fills the kept list, so that the rounds below test how it is updated
    // rather than how it is first built.
    ASSERT_EQ(listed(store).size(), 40);
    // Six of the 150 rounds, those numbered 24, 49 and so on to 149, make 30 writes before the
    // list is read; the others make one to three.
    for (int round = 0; round < 150; ++round) {
        // Mostly a write or two between lists, now and then a long run of them.
        const int writes = round % 25 == 24 ? 30 : 1 + below(3);
        for (int w = 0; w < writes; ++w) {
            // This is a copy, so it stays valid when the cases below add to the list of names or
            // remove from it.
            const QString chatter = chatters.value(below(int(chatters.size())));
            // Two of the seven outcomes add a message, so new messages are twice as likely as any
            // other kind of write.
            switch (below(7)) {
            case 0:
            case 1:
                say(chatter);
                break;
            case 2:
                store.markAllRead(chatter);
                break;
            case 3:
                store.setConversationExt(chatter, { { "name", QStringLiteral("n%1").arg(round) } });
                break;
            case 4:
                // Only a conversation with more than one message loses its last, so the list
                // always has an earlier message to fall back on. It also keeps takeLast away from
                // an empty list.
                if (messagesOf[chatter].size() > 1)
                    store.removeMessage(messagesOf[chatter].takeLast());
                break;
            case 5:
                // The counter only goes up, so the name of a removed conversation does not come
                // back.
                chatters << QStringLiteral("c%1").arg(made++);
                // About half of the new conversations start without a message, so the list also
                // has to place rows that have no latest message.
                if (below(2))
                    say(chatters.last());
                else
                    store.ensureConversation(chatters.last(), platform::MessagingConversationType::Chat);
                break;
            default:
                if (chatters.size() > 5) {
                    store.removeConversation(chatter, true);
                    // The test's own records follow the store; a name left here would be picked
                    // again for a conversation that no longer exists.
                    chatters.removeOne(chatter);
                    messagesOf.remove(chatter);
                }
                break;
            }
        }
        // Opened anew in every round, this store has no list from before and has to read
        // everything from the file, while the first one updates the list it kept.
        MessageStore afresh(path);
        // Compared as std::string, which the test framework prints as readable text when the lists
        // differ.
        ASSERT_EQ(listed(store).join(u' ').toStdString(), listed(afresh).join(u' ').toStdString()) << "round " << round;
    }
}

} // namespace
