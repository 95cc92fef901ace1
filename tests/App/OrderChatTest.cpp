/*
 * Opens chats on a navigation stack and checks which conversation ends up on top. The first test
 * selects a row of the orders list, then sends a text and follows it to the consultation-start
 * request and to the messaging kit. The second goes through GroupsChatOpening for types 1 and 2.
 * Both install the app's screen makers before a chat is opened.
 */
#include "App/MainUI.h"
#include "Controllers/Chat/ChatViewController.h"
#include "Controllers/Groups/ChatOpening.h"
#include "Controllers/Orders/List/PageNViewController.h"
#include "Controllers/Orders/OrdersFixture.h"
#include "Platform/ui/NavigationController.h"

namespace {

using namespace orderstest;

// The orders tab opens the chat of a paid picture and text consultation with the screen makers the
// app installs.
TEST_F(OrdersTest, APaidPictureAndTextOrderOpensTheChatWithItsPatient)
{
    signIn(true);
    set(SessionKeys::loginEM, true);
    kits().messaging->loggedIn = true;
    kits().messaging->username = QStringLiteral("doc_101");
    serveInvites({ clinicRow(9001, 301, QStringLiteral("朝阳社区诊所"), 20) });
    QJsonObject order = orderJson(QStringLiteral("o-77"), 2, 4);
    // value() and toObject() give copies, so the changed user has to be inserted into the order
    // again before the order is served.
    QJsonObject user = order.value("user").toObject();
    user.insert("easemobusername", "pat_9");
    order.insert("user", user);
    server().on(kDoctorList, pageAnswer(1, 1, QJsonArray { order }));
    server().on("api/graphic/start", Answer::envelope(QJsonObject {}));
    MainUI::installScreenMakers();

    auto* page = new PageNViewController(2);
    BaseNaviViewController* stack = showInNavigation(page);
    // The row is selected by index, so the list's answer must be in first; until then there is no
    // row 0.
    ASSERT_TRUE(harness::waitUntil([&] { return page->dataList().size() == 1; }));
    page->didSelectRowAtIndexPath(page->baseTable(), platform::IndexPath::indexPathForRow(0, 0));
    settle(500);
    auto* chat = dynamic_cast<ChatViewController*>(stack->topViewController());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->chatter(), QStringLiteral("pat_9"));
    EXPECT_FALSE(chat->isChatGroup());
    EXPECT_TRUE(chat->hidesBottomBarWhenPushed());
    EXPECT_NE(harness::findByText(window, QStringLiteral("王芳")), nullptr);
    EXPECT_NE(harness::findByText(window, QString::fromUtf8(ChatViewController::kConsultationNotice)), nullptr);

    chat->didSendText(QStringLiteral("您好，我看一下"));
    // Sending the first text is what starts the consultation on the server, while the text itself
    // goes to the messaging kit and is checked there.
    ASSERT_TRUE(harness::waitUntil([&] { return requestCount("/api/graphic/start") == 1; }));
    EXPECT_EQ(lastRequest("/api/graphic/start").field("order_id"), "o-77");
    EXPECT_EQ(lastRequest("/api/graphic/start").field("access_token"), "token-1");
    ASSERT_EQ(kits().messaging->sentMessages.size(), 1);
    EXPECT_EQ(kits().messaging->sentMessages[0].to, QStringLiteral("pat_9"));
}

// The group and chatroom lists open their chats through the maker the app installs.
TEST_F(OrdersTest, AGroupOrChatroomRowOpensItsChat)
{
    kits().messaging->loggedIn = true;
    kits().messaging->username = QStringLiteral("doc_101");
    kits().messaging->chatrooms << platform::MessagingChatroom { QStringLiteral("room_1"), QStringLiteral("大厅"), {},
        0, 0 };
    MainUI::installScreenMakers();
    auto* from = new platform::ViewController;
    BaseNaviViewController* stack = showInNavigation(from);
    for (const int type : { 1, 2 }) {
        const QString chatter = type == 1 ? QStringLiteral("grp_1") : QStringLiteral("room_1");
        GroupsChatOpening::open(from, chatter, type, QStringLiteral("Team"));
        settle(400);
        auto* chat = dynamic_cast<ChatViewController*>(stack->topViewController());
        ASSERT_NE(chat, nullptr) << type;
        EXPECT_EQ(chat->chatter(), chatter);
        EXPECT_EQ(chat->conversationType(), type);
        // Back to the root, so that the second pass starts from the same stack as the first, with
        // `from` on top.
        stack->popToRootViewController(false);
        settle(400);
    }
}

} // namespace
