#include "Platform/kits/MessageStore.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

using platform::MessageStore;
using platform::MessagingConversation;
using platform::MessagingMessage;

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
    ASSERT_EQ(summary(store), (QStringList { "b:b1:1", "a:a1:0" }));

    store.insert(received(QStringLiteral("a"), QStringLiteral("a2"), 300, false));
    EXPECT_EQ(summary(store), (QStringList { "a:a2:1", "b:b1:1" }));
    store.markAllRead(QStringLiteral("b"));
    store.markRead(QStringLiteral("a"), QStringLiteral("a2"));
    EXPECT_EQ(summary(store), (QStringList { "a:a2:0", "b:b1:0" }));

    store.updateExt(QStringLiteral("b1"), { { "real_name", "张三" } });
    store.setConversationExt(QStringLiteral("a"), { { "qrv_username", "赵" } });
    const QList<MessagingConversation> listed = store.conversations();
    EXPECT_EQ(listed.value(0).ext.value(QStringLiteral("qrv_username")), "赵");
    ASSERT_TRUE(listed.value(1).latestMessage);
    EXPECT_EQ(listed.value(1).latestMessage->ext.value(QStringLiteral("real_name")), "张三");

    store.removeMessage(QStringLiteral("a2"));
    EXPECT_EQ(summary(store), (QStringList { "b:b1:0", "a:a1:0" }));
    store.removeConversation(QStringLiteral("a"), true);
    store.ensureConversation(QStringLiteral("d"), platform::MessagingConversationType::GroupChat);
    EXPECT_EQ(summary(store), (QStringList { "b:b1:0", "d::0" }));

    {
        MessageStore other(path);
        other.insert(received(QStringLiteral("d"), QStringLiteral("d1"), 400, false));
    }
    EXPECT_EQ(summary(store), (QStringList { "d:d1:1", "b:b1:0" }));
}

// Only the conversations written since the last list are put back in it, each in its place: after any
// run of writes the list is the one a connection that keeps nothing reads.
TEST(MessageStoreTest, AfterAnyRunOfWritesTheListIsTheOneReadAfresh)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("messages.db"));
    MessageStore store(path);
    const auto listed = [](MessageStore& s) {
        QStringList out;
        for (const MessagingConversation& c : s.conversations())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(c.chatter, c.latestMessage ? c.latestMessage->messageId : QString())
                       .arg(c.unreadMessagesCount)
                       .arg(c.ext.value(QStringLiteral("name")).toString());
        return out;
    };
    std::mt19937 dice(58);
    const auto below = [&dice](int n) { return int(dice() % unsigned(n)); };
    qint64 clock = 1000;
    int made = 0;
    QStringList chatters;
    QHash<QString, QStringList> messagesOf;
    const auto say = [&](const QString& chatter) {
        const QString id = QStringLiteral("%1-%2").arg(chatter).arg(messagesOf[chatter].size());
        store.insert(received(chatter, id, ++clock, below(2) == 0));
        messagesOf[chatter] << id;
    };
    for (int i = 0; i < 40; ++i) {
        chatters << QStringLiteral("c%1").arg(made++);
        say(chatters.last());
    }
    ASSERT_EQ(listed(store).size(), 40);
    for (int round = 0; round < 150; ++round) {
        // Mostly a write or two between lists, now and then a long run of them.
        const int writes = round % 25 == 24 ? 30 : 1 + below(3);
        for (int w = 0; w < writes; ++w) {
            const QString chatter = chatters.value(below(int(chatters.size())));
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
                if (messagesOf[chatter].size() > 1)
                    store.removeMessage(messagesOf[chatter].takeLast());
                break;
            case 5:
                chatters << QStringLiteral("c%1").arg(made++);
                if (below(2))
                    say(chatters.last());
                else
                    store.ensureConversation(chatters.last(), platform::MessagingConversationType::Chat);
                break;
            default:
                if (chatters.size() > 5) {
                    store.removeConversation(chatter, true);
                    chatters.removeOne(chatter);
                    messagesOf.remove(chatter);
                }
                break;
            }
        }
        MessageStore afresh(path);
        ASSERT_EQ(listed(store).join(u' ').toStdString(), listed(afresh).join(u' ').toStdString()) << "round " << round;
    }
}

} // namespace
