#include "Platform/kits/MessageStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
