/*
 * Checks how single rows of the chat list are built and shown, without opening the list itself.
 * The manager's functions turn conversations, channels, requests and stored counts into row
 * models, and a free-standing ChatListCell then displays such a model. The tests sign in a doctor
 * first, since group texts and the quick row depend on who is signed in.
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Chat/ChatListMessageModelManager.h"
#include "tests/Controllers/Chat/ChatListFixture.h"

namespace chatlisttest {
namespace {

using Manager = ChatListMessageModelManager;

// The text may be left out for pictures, voice and files.
platform::MessageBody bodyOf(platform::MessageBodyType type, const QString& text = {})
{
    platform::MessageBody b;
    b.type = type;
    b.text = text;
    return b;
}

// Builds a group conversation whose last message carries the given sender, extras and body. The
// time is made from local date and time, so the expected "2016-03-02 08:05" holds in whatever time
// zone the test runs. The final 2 is the unread count.
platform::MessagingConversation groupWith(const QString& sender, const QVariantMap& ext, platform::MessageBody body)
{
    platform::MessagingMessage m;
    m.messageId = QStringLiteral("g1");
    m.conversationChatter = QStringLiteral("grp_101");
    m.groupSenderName = sender;
    m.timestamp = QDateTime(QDate(2016, 3, 2), QTime(8, 5)).toMSecsSinceEpoch();
    m.ext = ext;
    m.bodies = { body };
    return { QStringLiteral("grp_101"), platform::MessagingConversationType::GroupChat, {}, m, 2 };
}

using ChatListRowsTest = ChatListTest;

TEST_F(ChatListRowsTest, SecondLinesFollowTheLastBodyAndTheGroupSender)
{
    signInAsDoctor();
    const QVariantMap named { { "real_name", "张三" } };
    struct Case {
        const char* what;
        QString sender;
        QVariantMap ext;
        platform::MessageBody body;
        QString expected;
    };
    // The sender decides the prefix. "DOC_101" still counts as the doctor doc_101, so case is
    // ignored and the text stands alone. Another member's text gets the name from real_name and a
    // full-width colon; without a name the colon remains. A file has no label and gives an empty
    // line.
    const Case cases[] = {
        { "own text", QStringLiteral("DOC_101"), named, bodyOf(platform::MessageBodyType::Text, "好的"), "好的" },
        { "member's text", QStringLiteral("mem_5001"), named, bodyOf(platform::MessageBodyType::Text, "谢谢"),
            "张三：谢谢" },
        { "member without a name", QStringLiteral("mem_5001"), {}, bodyOf(platform::MessageBodyType::Text, "谢谢"),
            "：谢谢" },
        { "own picture", QStringLiteral("doc_101"), named, bodyOf(platform::MessageBodyType::Image), "[图片]" },
        { "own voice", QStringLiteral("doc_101"), named, bodyOf(platform::MessageBodyType::Voice), "[语音]" },
        { "own file", QStringLiteral("doc_101"), named, bodyOf(platform::MessageBodyType::File), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChatListMessageModelPtr row
            = Manager::chatListMessageModelWithConversation(groupWith(c.sender, c.ext, c.body));
        EXPECT_EQ(row->detailMsg, c.expected);
        EXPECT_EQ(row->name(), QString::fromUtf8(Manager::kGroupName));
        EXPECT_EQ(row->imageURL(), Manager::groupPictureUrl());
        EXPECT_EQ(row->time, QStringLiteral("2016-03-02 08:05"));
        EXPECT_EQ(row->unreadCount, 2);
    }
}

TEST_F(ChatListRowsTest, ServiceRowsReadTheirTimesAndCounts)
{
    signInAsDoctor();
    // A channel without an article time: the row shows no time and gets timestamp 0, while its
    // unread count is kept.
    QRVInformationModel channel;
    channel.name = QStringLiteral("空频道");
    channel.unreadCount = 3;
    const ChatListMessageModelPtr news = Manager::chatListMessageModelWithQRVInformationModel(channel);
    EXPECT_TRUE(news->time.isEmpty());
    EXPECT_EQ(news->timestamp, 0);
    EXPECT_EQ(news->unreadCount, 3);

    // Neither a count nor a time is given here; they read as 0 and as empty text, and the content
    // still comes through.
    const ChatListMessageModelPtr uncounted = Manager::chatListMessageModelWithDic(
        QJsonObject { { "data", QJsonObject { { "content", "新消息" }, { "time", "" } } } });
    EXPECT_EQ(uncounted->unreadCount, 0);
    EXPECT_TRUE(uncounted->time.isEmpty());
    EXPECT_EQ(uncounted->detailMsg, "新消息");
    // Even with no data the row keeps its fixed name.
    const ChatListMessageModelPtr missing = Manager::chatListMessageModelWithDic(std::nullopt);
    EXPECT_EQ(missing->name(), "系统消息");
    EXPECT_TRUE(missing->detailMsg.isEmpty());

    // A request time the service wrote wrongly reads as 1970.
    FriendRequestListModel request;
    request.created_at = QStringLiteral("不是时间");
    EXPECT_EQ(Manager::chatListMessageModelWithFriendRequestListModel(request)->timestamp, 0);

    // Without a stored doctor, the quick row has no count, however many are stored.
    Services::defaults().setObject(QStringLiteral("orderMessageCount"), 5);
    // The count above is stored under the key without an id. Removing the doctor's id shows that
    // the row then reports 0 and does not fall back to that key's 5.
    Services::defaults().removeObjectForKey(QString::fromLatin1(SessionKeys::doctorId));
    EXPECT_EQ(Manager::chatListMessageModelForOrderReviced()->unreadCount, 0);
}

TEST_F(ChatListRowsTest, AQuickCountOver99ShowsTheOverflowBadge)
{
    signInAsDoctor();
    // The key ends in the doctor's id, so the count belongs to doctor 101.
    Services::defaults().setObject(QStringLiteral("orderMessageCount101"), 120);
    ChatListCell cell;
    cell.setModel(Manager::chatListMessageModelForOrderReviced());
    EXPECT_EQ(cell.badgeView()->unreadCount(), 120);
    EXPECT_EQ(cell.nameLabel()->text(), "快速接诊");
    EXPECT_EQ(cell.nameColor, AppStyle::kGreen);
    // Above 99 the badge hides the digits and shows its overflow mark, yet unreadCount() still
    // returns the exact 120.
    EXPECT_TRUE(cell.badgeView()->text().isEmpty());
    EXPECT_FALSE(cell.badgeView()->countOver()->isHidden());
}

TEST_F(ChatListRowsTest, AReusedCellFollowsOnlyItsCurrentRow)
{
    signInAsDoctor();
    const ChatListMessageModelPtr first = Manager::chatListMessageModelWithQRVGroupConversation({});
    QRVInformationModel channel;
    channel.name = QStringLiteral("医学新闻");
    const ChatListMessageModelPtr second = Manager::chatListMessageModelWithQRVInformationModel(channel);
    ChatListCell cell;
    int changes = 0;
    // Counts the cell's notices. It is installed before setModel(), and the count of 1 after the
    // renaming shows that setting a model does not itself raise one.
    cell.cellModelChange = [&] { ++changes; };
    cell.setModel(first);
    first->setName(QStringLiteral("改名"));
    EXPECT_EQ(cell.nameLabel()->text(), "改名");
    EXPECT_EQ(changes, 1);
    // A change to nothing is ignored.
    first->setName(QString());
    EXPECT_EQ(cell.nameLabel()->text(), "改名");

    // From here the cell must ignore the first row. A name or picture that arrives late for it
    // would otherwise appear on the row now displayed.
    cell.setModel(second);
    first->setName(QStringLiteral("迟到的名字"));
    first->setImageURL(QStringLiteral("http://127.0.0.1:1/late.png"));
    EXPECT_EQ(cell.nameLabel()->text(), "医学新闻");
    // Still 1: neither the empty name nor the two late changes raised a notice.
    EXPECT_EQ(changes, 1);
    // A change on the current row gets through, which shows that the cell moved its attention to
    // the second row and did not just stop listening.
    second->setImageURL(QStringLiteral("http://127.0.0.1:1/icon.png"));
    EXPECT_EQ(cell.imageURL, "http://127.0.0.1:1/icon.png");
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace chatlisttest
