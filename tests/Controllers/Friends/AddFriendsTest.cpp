/*
 * Drives the add-friend menu and AddFriendsVC with simulated taps, key strokes and scripted server
 * answers, then checks texts, frames, sent requests and the screen on top. The fixture answers the
 * invite list with an empty array by default; tests that need rows replace that answer before
 * open(), or cover and uncover the screen to load again. Chat screens are replaced by a blank
 * controller, and what they would have opened with is collected in chats. Messages are read as
 * huds, so a test settles until one has gone before it checks the next.
 */
#include "FriendsFixture.h"

#include "Controllers/Friends/AddFriendsVC.h"
#include "Controllers/Friends/FriendsDetailsVC.h"
#include "Controllers/Friends/MobileAddressBookCell.h"
#include "Controllers/Utils/Widgets/QRVAddFriendView.h"
#include "Platform/ui/Button.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

namespace friendstest {
namespace {

class AddFriendsScreenTest : public FriendsTest {
protected:
    void SetUp() override
    {
        FriendsTest::SetUp();
        server().on(QStringLiteral("/api/friend/invite"), Answer::envelope(QJsonArray()));
        // The maker is kept in a static hook and captures this, so TearDown() has to reset it.
        // Left in place, it would append to the chats of a fixture that no longer exists.
        AddFriendsVC::setChatScreenMaker([this](const FriendChatOpening& opening) -> platform::ViewController* {
            chats << opening;
            return new BaseViewController;
        });
    }
    void TearDown() override
    {
        AddFriendsVC::setChatScreenMaker({});
        FriendsTest::TearDown();
    }
    AddFriendsVC* open()
    {
        auto* screen = push(new AddFriendsVC);
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns a pointer.
        EXPECT_TRUE(waitForRequests(QStringLiteral("/api/friend/invite")));
        // The loading HUD is gone by then.
        settle(1500);
        return screen;
    }
    // One entry per opened chat, in order. gtest builds a new fixture for each test, so the list
    // starts empty.
    QList<FriendChatOpening> chats;
};

TEST_F(AddFriendsScreenTest, TheMenuRunsItsBlocksAndTheCoverClosesIt)
{
    auto* menu = new QRVAddFriendView(QRect(0, 64, 375, 603), window);
    menu->show();
    int adds = 0;
    int scans = 0;
    menu->addBtnClickBlock = [&] { ++adds; };
    menu->addQCodeBtnClickBlock = [&] { ++scans; };
    // The panel ends at 217 + 150 = 367, which leaves 8 to the right edge of the 375 wide menu.
    EXPECT_EQ(menu->backgroundImageView()->geometry(), QRect(217, 0, 150, 90));
    EXPECT_EQ(menu->addButton()->title(), " 添加好友");
    EXPECT_EQ(menu->qrCodeButton()->title(), " 扫一扫   ");
    harness::screenshot(window, QStringLiteral("friends_menu"));
    harness::tap(menu->addButton());
    harness::tap(menu->qrCodeButton());
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(scans, 1);
    harness::tap(menu->coverView(), QPoint(20, 300));
    settle(0);
    EXPECT_FALSE(menu->isVisible());
    // Still one add and one scan, so the tap on the cover ran neither block.
    EXPECT_EQ(adds + scans, 2);
    // Closing hides the view but does not delete it, as isVisible() is still read after it, so the
    // test deletes it here.
    delete menu;
}

TEST_F(AddFriendsScreenTest, TypingRulesRefuseWithTheirTextsAndSendNothing)
{
    AddFriendsVC* screen = open();
    QLineEdit* field = screen->searchField();
    field->setFocus();
    // Twelve digits are typed and eleven are kept: the last 1 is dropped and a single hud is
    // raised.
    QTest::keyClicks(field, QStringLiteral("138000000011"));
    EXPECT_EQ(field->text(), "13800000001");
    EXPECT_EQ(textHuds(), QStringList({ "不能输入更多" }));
    settle(2000);

    field->clear();
    // The field holds 138 first, so that a refused paste can be told from one that clears the
    // field. The whole paste is dropped; its digits are not filtered out and added as 001.
    QTest::keyClicks(field, QStringLiteral("138"));
    // A paste of a text with a hyphen, as the clipboard hands it over.
    QApplication::clipboard()->setText(QStringLiteral("00-1"));
    QTest::keySequence(field, QKeySequence::Paste);
    EXPECT_EQ(field->text(), "138");
    EXPECT_EQ(textHuds(), QStringList({ "请输入0~9数字" }));
    settle(2000);

    field->clear();
    // Ten digits are one short of a mobile number, so Return is refused before a request is made.
    QTest::keyClicks(field, QStringLiteral("1380000000"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(textHuds(), QStringList({ "输入的手机号码有误" }));
    // Waiting for an idle server first matters, since a request still under way would slip past
    // the check for an empty log.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/api/friend/search")).isEmpty());
}

TEST_F(AddFriendsScreenTest, SearchOpensAddModeWithANullNameAsEmpty)
{
    server().on(QStringLiteral("/api/friend/search"),
        Answer::envelope(QJsonObject {
            { "realname", QJsonValue::Null }, { "avatar", QJsonValue::Null }, { "mobile", "13800000003" } }));
    AddFriendsVC* screen = open();
    screen->searchField()->setFocus();
    QTest::keyClicks(screen->searchField(), QStringLiteral("13800000003"));
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<FriendsDetailsVC*>(top()) != nullptr; }));
    const auto sent = server().requestsTo(QStringLiteral("/api/friend/search"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("mobile"), "13800000003");
    EXPECT_EQ(sent[0].field("access_token"), "tok-101");
    auto* details = qobject_cast<FriendsDetailsVC*>(top());
    EXPECT_EQ(details->flag(), FriendsDetailsVC::kFlagAdd);
    EXPECT_EQ(details->nameLabel()->text(), "");
    EXPECT_EQ(details->phoneLabel()->text(), "手机号：13800000003");
    EXPECT_TRUE(screen->searchField()->text().isEmpty());
}

TEST_F(AddFriendsScreenTest, SearchRefusalsShowTheirMessage)
{
    // A message from the server is shown as it is, and the general text stands in when there is
    // none. This holds both for an error code and for a 200 whose data is null.
    const struct {
        Answer answer;
        const char* text;
    } cases[] = {
        { Answer::envelope(QJsonValue(), 404, QStringLiteral("该用户不存在")), "该用户不存在" },
        { Answer::envelope(QJsonValue(), 500), "网络过慢，请稍候重试" },
        // 200 without a found user.
        { Answer::envelope(QJsonValue::Null, 200, QStringLiteral("未找到")), "未找到" },
        { Answer::envelope(QJsonValue::Null), "网络过慢，请稍候重试" },
    };
    AddFriendsVC* screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        server().on(QStringLiteral("/api/friend/search"), c.answer);
        // The search is started by calling textchanged() directly, so the loop needs neither focus
        // nor key events.
        screen->searchField()->setText(QStringLiteral("13900000000"));
        screen->textchanged();
        ASSERT_TRUE(harness::waitUntil([&] { return !textHuds().isEmpty(); }));
        EXPECT_EQ(textHuds(), QStringList({ QString::fromUtf8(c.text) }));
        EXPECT_EQ(top(), screen);
        // The hud has to be gone before the next round; otherwise waitUntil() would be satisfied
        // at once by the old text.
        settle(2000);
    }
}

TEST_F(AddFriendsScreenTest, RequestListHeaderAndEmptyState)
{
    AddFriendsVC* screen = open();
    EXPECT_EQ(screen->tabView()->geometry(), QRect(0, 88, 375, 515));
    QWidget* header = screen->tabView()->headerViewForSection(0);
    ASSERT_TRUE(header);
    // With no requests the header is 471 high and carries the hint. Once there are rows it shrinks
    // to a title bar of 44, as checked further down.
    EXPECT_EQ(header->height(), 667 - 196);
    EXPECT_TRUE(harness::findByText(header, QStringLiteral("暂时没有新的添加好友消息！")));
    harness::screenshot(window, QStringLiteral("friends_add_empty"));

    // The arguments are invite id, requester, target, status and remark, and the signed-in user is
    // 101. Status 0 gives the accept title when 101 is the target (41) and the waiting title when
    // 101 asked (42). Status 5 and 10 both give the added title.
    server().on(QStringLiteral("/api/friend/invite"),
        Answer::envelope(QJsonArray { request(41, 103, 101, 0, QStringLiteral("我是陈静")), request(42, 101, 104, 0),
            request(43, 105, 101, 5), request(44, 101, 201, 10) }));
    // Each appearance loads the list again.
    push(new BaseViewController);
    // Uncovering the screen sends the second list request, so the new answer has to be in place
    // before this pop.
    nav->popViewController(false);
    ASSERT_TRUE(harness::waitUntil([&] { return screen->dataArray().size() == 4; }));
    settle(1500);
    header = screen->tabView()->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->height(), 44);
    EXPECT_TRUE(harness::findByText(header, QStringLiteral("   新的好友")));
    QStringList titles;
    for (int row = 0; row < 4; ++row) {
        auto* cell = qobject_cast<MobileAddressBookCell*>(
            screen->tabView()->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0)));
        ASSERT_TRUE(cell);
        titles << cell->addBtn()->title();
        if (row == 1) {
            EXPECT_EQ(cell->addBtn()->geometry(), QRect(295, 15, 70, 30));
        }
    }
    EXPECT_EQ(titles, QStringList({ "接受", "等待验证", "已添加", "已添加" }));
    harness::screenshot(window, QStringLiteral("friends_add_requests"));
}

TEST_F(AddFriendsScreenTest, OnlyAnAgreedRequestOpensTheChatWithTheOtherParty)
{
    // Rows 0 and 1 are agreed requests with status 5, one in each direction. Row 2 is still open.
    // Row 3 has status 10, which the list titles as added although it opens no chat.
    server().on(QStringLiteral("/api/friend/invite"),
        Answer::envelope(QJsonArray {
            request(43, 103, 101, 5), request(46, 101, 103, 5), request(41, 103, 101, 0), request(44, 101, 103, 10) }));
    AddFriendsVC* screen = open();
    ASSERT_EQ(screen->dataArray().size(), 4);
    for (int row : { 2, 3 })
        screen->didSelectRowAtIndexPath(screen->tabView(), platform::IndexPath::indexPathForRow(row, 0));
    EXPECT_TRUE(chats.isEmpty());
    EXPECT_EQ(top(), screen);
    // Whichever side asked, the chat is with the other party, and the user is the sender.
    for (int row : { 0, 1 }) {
        screen->didSelectRowAtIndexPath(screen->tabView(), platform::IndexPath::indexPathForRow(row, 0));
        settle(400);
        // The chat screen is popped so that the second selection starts from the list again.
        nav->popViewController(false);
        settle(600);
    }
    ASSERT_EQ(chats.size(), 2);
    // Requests 43 and 46 swap 103 and 101, yet both openings must carry the same values.
    for (const FriendChatOpening& chat : chats) {
        EXPECT_EQ(chat.chatter, "doc_103");
        EXPECT_EQ(chat.navTitle, "陈静");
        EXPECT_EQ(chat.senderNickName, "李明");
    }
}

TEST_F(AddFriendsScreenTest, TheAcceptButtonOpensAgreeModeAndTheOthersDoNothing)
{
    server().on(QStringLiteral("/api/friend/invite"),
        Answer::envelope(QJsonArray { request(42, 101, 104, 0), request(43, 105, 101, 5), request(41, 103, 101, 0) }));
    AddFriendsVC* screen = open();
    // Row 0 waits for the other side and row 1 is already added, so their taps leave the list on
    // top. They come before row 2, whose tap pushes a new screen.
    for (int row : { 0, 1 }) {
        auto* cell = qobject_cast<MobileAddressBookCell*>(
            screen->tabView()->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0)));
        harness::tap(cell->addBtn());
        settle(400);
        EXPECT_EQ(top(), screen);
    }
    auto* cell = qobject_cast<MobileAddressBookCell*>(
        screen->tabView()->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(2, 0)));
    harness::tap(cell->addBtn());
    settle(400);
    auto* details = qobject_cast<FriendsDetailsVC*>(top());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->flag(), FriendsDetailsVC::kFlagAgree);
    // Id 41 belongs to the last row, which shows that the tapped row's own record was handed over
    // and not the first one, 42.
    EXPECT_EQ(details->model().id, 41);
}

} // namespace
} // namespace friendstest
