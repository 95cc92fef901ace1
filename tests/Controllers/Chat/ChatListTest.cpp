/*
 * Drives the chat list tab as a user meets it: each test signs in a doctor or a manager, fills the
 * messaging kit and sets service answers, then calls showTabs() and checks rows, badge or the
 * screen on top. That order matters, because showTabs() runs the first load and the load reads
 * what was set before it. Later changes reach the rows through refresh(), refreshDataSource() or a
 * delegate call, so the tests make one of these before looking again. Row indexes depend on the
 * fixed rows: a doctor's conversations usually start at 2, a manager's at 1. The parameterized
 * suite at the end checks that moving one row gives the same list as a whole rebuild.
 */
#include "Controllers/Chat/ChatListMessageModelManager.h"
#include "Controllers/Consultation/QRVQuickReferenceServiceVc.h"
#include "Controllers/Friends/AddFriendsOfQrCodeVC.h"
#include "Controllers/Friends/AddFriendsVC.h"
#include "Controllers/Friends/FriendsDetailsVC.h"
#include "Controllers/Utils/QRVOrderReceivedHelper.h"
#include "Controllers/Utils/Screens/QRVSearchViewController.h"
#include "Controllers/Utils/Widgets/QRVAddFriendView.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/RefreshHeader.h"
#include "tests/Controllers/Chat/ChatListFixture.h"

#include <QApplication>
#include <QInputMethodEvent>

namespace chatlisttest {
namespace {

using Kind = ChatListRowKind;

constexpr qint64 kDay = 24 * 3600 * 1000LL;

// 2016-03-0N 08:00:00 local time, in milliseconds.
qint64 march(int day)
{
    // Local time on purpose: rows print local time, so march(4) is expected back as "2016-03-04
    // 08:00" in whatever zone the test runs.
    return QDateTime(QDate(2016, 3, day), QTime(8, 0)).toMSecsSinceEpoch();
}

// Read from the manager rather than typed again, since the placeholder and the group's own
// conversation row are both compared with it.
const QString kGroupName = QString::fromUtf8(ChatListMessageModelManager::kGroupName);
const QString kQuickName = QStringLiteral("快速接诊");
const QString kSystemName = QStringLiteral("系统消息");

TEST_F(ChatListTest, ADoctorWithNothingSeesTheFanGroupThenQuickConsultations)
{
    signInAsDoctor();
    // No system answer yet: the quick row stands second, after the first row there is.
    answerSystem(QJsonObject {});
    // The failing envelope keeps the system row from being made, which leaves the placeholder as
    // the only row the quick row can follow.
    server().on(QStringLiteral("api/information/count"), Answer::envelope(QJsonValue::Undefined, 500, "服务器异常"));
    showTabs();
    // The quick row's place is index 1, not "before the placeholder": with the placeholder alone
    // at index 0, it ends up below it.
    EXPECT_EQ(
        rows(), (QList<Row> { { Kind::FanGroupPlaceholder, kGroupName }, { Kind::QuickConsultations, kQuickName } }));
    EXPECT_EQ(screen->title(), QStringLiteral("消息"));
}

// Covers the whole ordering at once: two fixed rows, then dated rows of mixed kinds by falling
// time, then undated ones, then the placeholder.
TEST_F(ChatListTest, AllAnswersInGiveSystemQuickTheNewestFirstAndThePlaceholderLast)
{
    signInAsDoctor();
    addNamedChat(QStringLiteral("patient_1"), QStringLiteral("赵患者"), march(3));
    // The second channel has no time, so it has to sort behind each dated row yet stay above the
    // placeholder.
    answerNews({ channel(1, QStringLiteral("医学新闻"), QStringLiteral("2016-03-04 08:00:00"), 0),
        channel(2, QStringLiteral("空频道"), QString(), 0) });
    answerRequests({ request(3, QStringLiteral("陈静"), QStringLiteral("2016-03-02 08:00:00")) });
    answerSystem({ { "content", "欢迎" }, { "information_count", 0 }, { "time", "2016-03-01 08:00:00" } });
    showTabs();
    // News of 4 March, the chat of 3 March and the request of 2 March interleave by time alone.
    // The system row is dated 1 March, older than all three, and still leads because its place is
    // fixed.
    EXPECT_EQ(rows(),
        (QList<Row> { { Kind::SystemMessages, kSystemName }, { Kind::QuickConsultations, kQuickName },
            { Kind::News, QStringLiteral("医学新闻") }, { Kind::Conversation, QStringLiteral("赵患者") },
            { Kind::FriendRequest, QStringLiteral("陈静") }, { Kind::News, QStringLiteral("空频道") },
            { Kind::FanGroupPlaceholder, kGroupName } }));
    harness::screenshot(window, QStringLiteral("chat_list_doctor"));
}

// The placeholder only fills in while the kit holds no conversation for the fan group; grp_101 is
// the same chatter that the placeholder would open for this doctor.
TEST_F(ChatListTest, AGroupConversationTakesThePlaceholdersPlaceAndAManagerGetsNeither)
{
    signInAsDoctor();
    auto& kit = *kits().messaging;
    platform::MessagingMessage m = message(QStringLiteral("grp_101"), QStringLiteral("g1"), march(2),
        text(QStringLiteral("大家好")), false, platform::MessagingConversationType::GroupChat);
    // For a group message the chatter names the group, so the member who spoke is given
    // separately.
    m.groupSenderName = QStringLiteral("mem_5001");
    kit.insertMessage(m);
    showTabs();
    // Placeholder and group conversation share one name, so the row's kind is what proves the
    // replacement.
    EXPECT_EQ(rows(),
        (QList<Row> { { Kind::SystemMessages, kSystemName }, { Kind::QuickConsultations, kQuickName },
            { Kind::Conversation, kGroupName } }));
}

TEST_F(ChatListTest, AManagersTabHasNoQuickRowNorPlaceholder)
{
    signInAsManager();
    addNamedChat(QStringLiteral("doc_101"), QStringLiteral("李明"), march(3));
    showTabs();
    EXPECT_EQ(
        rows(), (QList<Row> { { Kind::SystemMessages, kSystemName }, { Kind::Conversation, QStringLiteral("李明") } }));
    // constLast() needs a non-empty list, so this line also relies on showTabs() having asked for
    // the count.
    EXPECT_EQ(server().requestsTo(QStringLiteral("api/information/count")).constLast().field("type"), "3");
    harness::screenshot(window, QStringLiteral("chat_list_manager"));
}

// With the same data for both users, unread messages 2 + 1, articles 2 and system messages 4 give
// 9; the doctor's quick consultation count of 1 makes it 10.
TEST_F(ChatListTest, TheBadgeSumsMessagesArticlesSystemAndQuickForADoctorOnly)
{
    struct Case {
        bool doctor;
        qint64 expected;
    };
    for (const Case& c : { Case { true, 10 }, Case { false, 9 } }) {
        SCOPED_TRACE(c.doctor ? "doctor" : "manager");
        // The key ends in the doctor's id, 101. It is written before the tab loads so that the
        // first badge already takes it in.
        Services::defaults().setObject(QStringLiteral("orderMessageCount101"), 1);
        c.doctor ? signInAsDoctor() : signInAsManager();
        addNamedChat(QStringLiteral("patient_1"), QStringLiteral("赵患者"), march(3), 2);
        addNamedChat(QStringLiteral("patient_2"), QStringLiteral("钱患者"), march(2), 1);
        answerNews({ channel(1, QStringLiteral("医学新闻"), QStringLiteral("2016-03-04 08:00:00"), 2) });
        answerSystem({ { "content", "" }, { "information_count", 4 } });
        showTabs();
        EXPECT_EQ(badge(), c.expected);
        EXPECT_TRUE(tabs->chatListButton()->badgeView()->isVisible());
        // Both passes run in one fixture. The first user's tabs and conversations have to go
        // before the next sign-in, or they could add to the second sum.
        window->setRootViewController(nullptr);
        kits().messaging->removeAllConversations(true);
    }
}

// The badge belongs to the tab bar button, so it has to rise even while the chat list is not the
// tab on screen.
TEST_F(ChatListTest, NothingUnreadHidesTheBadgeAndAnOrderPushElsewhereRaisesIt)
{
    signInAsDoctor();
    showTabs();
    EXPECT_EQ(badge(), 0);
    EXPECT_FALSE(tabs->chatListButton()->badgeView()->isVisible());

    // Leaves the chat list before the push arrives; the row and badge below must change without
    // the tab being shown again.
    tabs->selectBtnIndex(1);
    harness::processEvents();
    QRVOrderReceivedHelper::handleOrderReceivingMessage({ { "aps", QJsonObject { { "alert", "新的快速问诊" } } },
        { "extras", QJsonObject { { "type", 103 }, { "time", "2016-03-05 09:00:00" } } } });
    EXPECT_EQ(badge(), 1);
    // Index 1 is the quick row, as the system row holds index 0. value() gives a null pointer when
    // the list is shorter, which the assertion catches.
    const ChatListMessageModelPtr quick = screen->dataSource().value(1);
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->detailMsg, QStringLiteral("新的快速问诊"));
    // The row shows minutes only: "09:00:00" in the push becomes "09:00".
    EXPECT_EQ(quick->time, QStringLiteral("2016-03-05 09:00"));
}

// The same kit event is sent twice, once with another tab selected and once with this one, and
// only the second may change the badge.
TEST_F(ChatListTest, KitEventsRebuildOnlyWhileTheTabIsShown)
{
    signInAsDoctor();
    showTabs();
    auto& kit = *kits().messaging;
    // Inserting stores the message but does not call the delegates; notify() does that separately,
    // so the test chooses when the list hears of it.
    kit.insertMessage(
        message(QStringLiteral("patient_1"), QStringLiteral("m1"), march(3), text(QStringLiteral("在吗")), true));
    tabs->selectBtnIndex(1);
    harness::processEvents();
    kit.notify([](platform::ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
    // One message is already unread in the kit, so 0 here means the hidden tab ignored the event.
    EXPECT_EQ(badge(), 0);

    tabs->selectBtnIndex(0);
    // Lets requests started by showing the tab finish first, so that they do not run into the
    // event sent next.
    waitForAnswers();
    kit.notify([](platform::ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
    EXPECT_EQ(badge(), 1);
}

// The dropped conversations leave the kit itself, not just the rows, which is why the kit's list
// is read here instead of the screen's.
TEST_F(ChatListTest, TheFirstLoadDropsEmptyAndChatroomConversations)
{
    signInAsDoctor();
    auto& kit = *kits().messaging;
    // The last argument creates the conversation if there is none, which gives one without a
    // message.
    kit.conversationForChatter(QStringLiteral("empty_peer"), platform::MessagingConversationType::Chat, true);
    kit.insertMessage(message(QStringLiteral("lobby"), QStringLiteral("r1"), march(2), text(QStringLiteral("hi")),
        false, platform::MessagingConversationType::ChatRoom));
    addNamedChat(QStringLiteral("patient_1"), QStringLiteral("赵患者"), march(3));
    showTabs();
    QStringList left;
    for (const platform::MessagingConversation& c : kit.conversations())
        left << c.chatter;
    EXPECT_EQ(left, QStringList { QStringLiteral("patient_1") });
    // Comparing the whole list also fixes the number of loads: exactly one, made with false.
    EXPECT_EQ(kit.loadConversationCalls, QList<bool> { false });
}

// Tells a failed request from a successful one with unusable data: the first keeps the old rows,
// the second clears them.
TEST_F(ChatListTest, OnlyAnAnswerOfTheServiceReplacesTheNewsRows)
{
    signInAsDoctor();
    answerNews({ channel(1, QStringLiteral("医学新闻"), QStringLiteral("2016-03-04 08:00:00"), 2) });
    showTabs();
    ASSERT_EQ(screen->newsArray().size(), 1);
    EXPECT_EQ(badge(), 2);

    // A failure must cost the user nothing already shown, so the row and its 2 unread articles
    // stay in the list and in the badge.
    server().on(QStringLiteral("api/channel/list"), Answer::envelope(QJsonValue::Undefined, 500, "服务器异常"));
    refresh();
    EXPECT_EQ(screen->newsArray().size(), 1);
    EXPECT_EQ(badge(), 2);

    // A 200 answer whose data is no list empties them.
    server().on(QStringLiteral("api/channel/list"), Answer::envelope(QJsonObject { { "a", 1 } }));
    refresh();
    EXPECT_TRUE(screen->newsArray().isEmpty());
    // Article counts come from the news rows, so clearing the rows takes the badge from 2 to 0.
    EXPECT_EQ(badge(), 0);
}

TEST_F(ChatListTest, PullingRefreshesAllThreeInOrderAndEndsThePull)
{
    signInAsDoctor();
    showTabs();
    // Drops the requests of the first load, so the exact comparison below sees those of the pull
    // alone.
    server().clearLog();
    screen->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForAnswers());
    // Compares the complete log, so a repeated, additional or reordered request fails as surely as
    // a missing one.
    EXPECT_EQ(server().paths(),
        (QStringList { QStringLiteral("/api/channel/list"), QStringLiteral("/api/friend/pend-invite"),
            QStringLiteral("/api/information/count") }));
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
}

// Follows a lookup all the way: request, answer, new name in the visible cell, and the name kept
// in the conversation's extension so that it need not be asked for again.
TEST_F(ChatListTest, APeerWithoutKeptNameIsLookedUpAndRenamedOnScreen)
{
    signInAsDoctor();
    auto& kit = *kits().messaging;
    kit.insertMessage(
        message(QStringLiteral("patient_1"), QStringLiteral("a1"), march(3), text(QStringLiteral("医生好"))));
    // A name is kept but no picture, and one absent key is enough to start the lookup. The
    // unrelated "tuwen" entry is there to show that storing the answer merges into the extension.
    kit.setConversationExt(QStringLiteral("patient_1"), { { "qrv_username", "旧名" }, { "tuwen", "tuwen" } });
    addNamedChat(QStringLiteral("patient_2"), QStringLiteral("钱患者"), march(2));
    // Echoes the user name that was asked for, so the answer belongs to the conversation that
    // caused the request.
    server().on(QStringLiteral("api/friend/easemob"), [](const standin::RecordedRequest& r) {
        return Answer::envelope(QJsonObject { { "id", 7 }, { "realname", "赵患者" }, { "avatar", "" },
            { "easemobusername", r.field("easemob_username") } });
    });
    showTabs();
    // Only the conversation that lacks a key asks.
    const QList<standin::RecordedRequest> asked = server().requestsTo(QStringLiteral("api/friend/easemob"));
    // The number of requests is left open, since more than one rebuild may run during loading.
    // This check keeps the loop below from passing on an empty list.
    ASSERT_FALSE(asked.isEmpty());
    for (const standin::RecordedRequest& r : asked) {
        EXPECT_EQ(r.field("easemob_username"), "patient_1");
        EXPECT_EQ(r.field("access_token"), "tok-101");
    }
    // Row 2 is the first conversation, below the system and quick rows. The rename arrives after
    // the answer, hence the wait on the cell's own label.
    ASSERT_TRUE(harness::waitUntil([&] { return cellAt(2) && cellAt(2)->nameLabel()->text() == "赵患者"; }));
    // Passing false reads the conversation without creating it.
    const QVariantMap ext
        = kit.conversationForChatter(QStringLiteral("patient_1"), platform::MessagingConversationType::Chat, false).ext;
    EXPECT_EQ(ext.value("qrv_username"), "赵患者");
    // Replacing the extension as a whole would lose this entry.
    EXPECT_EQ(ext.value("tuwen"), "tuwen");

    // Both keys kept now: the next rebuild asks nobody.
    server().clearLog();
    refresh();
    EXPECT_TRUE(server().requestsTo(QStringLiteral("api/friend/easemob")).isEmpty());
}

// A refusal must not be remembered as an answer: the row stays without a name, and the next
// rebuild tries again.
TEST_F(ChatListTest, ARefusedLookupIsAskedAgainAtTheNextRebuild)
{
    signInAsDoctor();
    kits().messaging->insertMessage(
        message(QStringLiteral("stranger"), QStringLiteral("s1"), march(3), text(QStringLiteral("你好"))));
    showTabs();
    // Taken as a baseline because loading may rebuild more than once; what counts is the
    // difference afterwards.
    const qsizetype first = server().requestsTo(QStringLiteral("api/friend/easemob")).size();
    ASSERT_GE(first, 1);
    // The conversation is listed even though its name is unknown, so a failed lookup never hides a
    // chat.
    EXPECT_TRUE(screen->dataSource().value(2)->name().isEmpty());
    screen->refreshDataSource();
    ASSERT_TRUE(waitForAnswers());
    // Exactly one more: a rebuild asks once for the nameless peer, neither skipping nor repeating
    // it.
    EXPECT_EQ(server().requestsTo(QStringLiteral("api/friend/easemob")).size(), first + 1);
}

// Guards against stale row data: each step changes the kit in one way, rebuilds, and checks the
// row fields that depend on that change.
TEST_F(ChatListTest, TheNextRebuildShowsEveryChangeToAConversation)
{
    signInAsDoctor();
    auto& kit = *kits().messaging;
    addNamedChat(QStringLiteral("patient_1"), QStringLiteral("赵患者"), march(3));
    addNamedChat(QStringLiteral("patient_2"), QStringLiteral("钱患者"), march(2));
    platform::MessagingMessage said = message(QStringLiteral("grp_101"), QStringLiteral("g1"), march(1),
        text(QStringLiteral("大家好")), false, platform::MessagingConversationType::GroupChat);
    said.groupSenderName = QStringLiteral("mem_5001");
    // The sender's name for display comes from this entry of the message; the group row's second
    // line is built with it.
    said.ext = { { "real_name", "张三" } };
    kit.insertMessage(said);
    showTabs();
    // Searches the current rows on every call, since a rebuild may replace the row objects. Fixed
    // rows have no conversation and are skipped, and null means that the chatter has no row.
    const auto rowFor = [&](const QString& chatter) -> ChatListMessageModelPtr {
        for (const ChatListMessageModelPtr& r : screen->dataSource())
            if (r->conversation && r->conversation->chatter == chatter)
                return r;
        return nullptr;
    };
    ASSERT_TRUE(rowFor(QStringLiteral("patient_2")));

    // A new message: the row moves up with its text, time and count.
    kit.insertMessage(
        message(QStringLiteral("patient_2"), QStringLiteral("n1"), march(4), text(QStringLiteral("复诊")), true));
    // refreshDataSource() works from the kit at once, so the checks follow without waiting for any
    // answer.
    screen->refreshDataSource();
    // The new message of 4 March passes patient_1's of 3 March, which moves the row from index 3
    // to 2, the first place below the fixed rows.
    EXPECT_EQ(rows().value(2), (Row { Kind::Conversation, QStringLiteral("钱患者") }));
    ChatListMessageModelPtr row = rowFor(QStringLiteral("patient_2"));
    EXPECT_EQ(row->detailMsg, QStringLiteral("复诊"));
    EXPECT_EQ(row->time, QStringLiteral("2016-03-04 08:00"));
    EXPECT_EQ(row->unreadCount, 1);
    EXPECT_EQ(badge(), 1);

    // Read: the count and the badge drop.
    kit.markAllMessagesAsRead(QStringLiteral("patient_2"));
    screen->refreshDataSource();
    EXPECT_EQ(rowFor(QStringLiteral("patient_2"))->unreadCount, 0);
    EXPECT_EQ(badge(), 0);

    // The kept peer renamed on the conversation.
    kit.setConversationExt(
        QStringLiteral("patient_1"), { { "qrv_username", "孙患者" }, { "qrv_imageUrl", "http://127.0.0.1:1/p.png" } });
    screen->refreshDataSource();
    row = rowFor(QStringLiteral("patient_1"));
    // Name and picture come straight from the extension, so a change made there has to win over
    // whatever an earlier rebuild read.
    EXPECT_EQ(row->name(), QStringLiteral("孙患者"));
    EXPECT_EQ(row->imageURL(), QStringLiteral("http://127.0.0.1:1/p.png"));

    // The last message's extension rewritten in place: the group's second line names the new sender.
    kit.updateMessageExt(QStringLiteral("g1"), { { "real_name", "李四" } });
    screen->refreshDataSource();
    // The message id and text are unchanged; only the extension differs. A row reused because its
    // last message is "the same" would still name the old sender.
    EXPECT_EQ(rowFor(QStringLiteral("grp_101"))->detailMsg, QStringLiteral("李四：大家好"));

    // Removed: the row goes.
    kit.removeConversations({ QStringLiteral("patient_1") }, true);
    screen->refreshDataSource();
    EXPECT_FALSE(rowFor(QStringLiteral("patient_1")));
    // What remains is again in time order: patient_2 with 4 March, then the group with 1 March.
    EXPECT_EQ(rows(),
        (QList<Row> { { Kind::SystemMessages, kSystemName }, { Kind::QuickConsultations, kQuickName },
            { Kind::Conversation, QStringLiteral("钱患者") }, { Kind::Conversation, kGroupName } }));
}

// pushWithModel() chooses the screen by the row's kind. The makers replace the larger screens with
// plain controllers, so the test can inspect what the list passes to them.
TEST_F(ChatListTest, EachRowOpensItsScreenWithItsSetters)
{
    signInAsDoctor();
    QList<ChatListChatOpening> openings;
    // Set on the class, not on the instance, and it holds references to this test's locals, so it
    // may only be called while they live.
    ChatListViewController::setChatScreenMaker([&](const ChatListChatOpening& o) {
        openings << o;
        return new BaseViewController;
    });
    int messageCentres = 0;
    ChatListViewController::setMessageCenterMaker([&] {
        ++messageCentres;
        return new BaseViewController;
    });
    ChatListViewController::setNewsScreenMaker([] { return new BaseViewController; });
    addNamedChat(QStringLiteral("patient_1"), QStringLiteral("赵患者"), march(3));
    answerNews({ channel(9, QStringLiteral("医学新闻"), QStringLiteral("2016-03-04 08:00:00"), 0) });
    answerRequests({ request(3, QStringLiteral("陈静"), QStringLiteral("2016-03-02 08:00:00")) });
    showTabs();
    // Opens the row of that kind, hands the screen on top to `check`, and goes back.
    const auto open = [&](Kind kind, const std::function<void(platform::ViewController*)>& check) {
        // settle() lets the push finish before the top controller is read, and the pop before the
        // next row is opened; otherwise transitions would overlap.
        screen->pushWithModel(rowOf(kind));
        settle(1000);
        check(nav()->topViewController());
        nav()->popToRootViewController(false);
        settle(1000);
    };

    open(Kind::Conversation, [&](platform::ViewController* top) { EXPECT_NE(top, screen); });
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0].chatter, "patient_1");
    // The opening carries the conversation type as a number; 0 is expected here for a one-to-one
    // chat.
    EXPECT_EQ(openings[0].conversationType, 0);
    EXPECT_FALSE(openings[0].openedAsGroup);
    EXPECT_EQ(openings[0].navTitle, "赵患者");
    ASSERT_TRUE(openings[0].doctorInfo);
    EXPECT_EQ(openings[0].doctorInfo->id, 101);

    open(Kind::FanGroupPlaceholder, [](platform::ViewController*) {});
    ASSERT_EQ(openings.size(), 2);
    // The placeholder has no conversation behind it, so the chatter comes from the signed-in
    // doctor's group.
    EXPECT_EQ(openings[1].chatter, "grp_101");
    EXPECT_TRUE(openings[1].openedAsGroup);
    EXPECT_TRUE(openings[1].doctorInfo);

    open(Kind::News, [](platform::ViewController* top) { EXPECT_EQ(top->title(), "医学新闻"); });
    open(Kind::FriendRequest, [](platform::ViewController* top) {
        auto* details = qobject_cast<FriendsDetailsVC*>(top);
        // A failed ASSERT inside this lambda leaves only the lambda; the rows after it are still
        // tried.
        ASSERT_TRUE(details);
        // A request already received opens in agree mode, whereas a person found by QR code opens
        // in add mode.
        EXPECT_EQ(details->flag(), FriendsDetailsVC::kFlagAgree);
    });
    open(Kind::SystemMessages, [](platform::ViewController*) {});
    EXPECT_EQ(messageCentres, 1);

    // Starts from 3 so that the 0 read inside the callback can only come from opening the row.
    Services::defaults().setObject(QStringLiteral("orderMessageCount101"), 3);
    open(Kind::QuickConsultations, [](platform::ViewController* top) {
        EXPECT_TRUE(qobject_cast<QRVQuickReferenceServiceVc*>(top));
        // Reset before the screen opened.
        EXPECT_EQ(Services::defaults().integerForKey(QStringLiteral("orderMessageCount101")), 0);
    });
}

// The doctor's opening carries a doctor record; a manager has none, so name and picture travel as
// plain sender fields instead.
TEST_F(ChatListTest, AManagersChatCarriesTheManagersNameAndPicture)
{
    signInAsManager();
    QList<ChatListChatOpening> openings;
    ChatListViewController::setChatScreenMaker([&](const ChatListChatOpening& o) {
        openings << o;
        return new BaseViewController;
    });
    addNamedChat(QStringLiteral("doc_101"), QStringLiteral("李明"), march(3));
    showTabs();
    // Index 1 is the conversation here, because a manager's list has no quick row between it and
    // the system row.
    screen->pushWithModel(screen->dataSource().value(1));
    ASSERT_EQ(openings.size(), 1);
    EXPECT_FALSE(openings[0].doctorInfo);
    EXPECT_EQ(openings[0].senderNickName, "王芳");
    EXPECT_EQ(openings[0].senderAvatar, "http://127.0.0.1:1/m.png");
}

// The placeholder still shows for a doctor whose group is unnamed, so tapping it has to end in a
// message instead of a chat without a chatter.
TEST_F(ChatListTest, AFanGroupWithoutGroupNameOpensNothing)
{
    signInAsDoctor(QString());
    int made = 0;
    ChatListViewController::setChatScreenMaker([&](const ChatListChatOpening&) {
        ++made;
        return new BaseViewController;
    });
    showTabs();
    screen->pushWithModel(rowOf(Kind::FanGroupPlaceholder));
    EXPECT_EQ(made, 0);
    // Nothing may be pushed, so the list itself is still on top.
    EXPECT_EQ(nav()->topViewController(), screen);
    bool shown = false;
    // The screen offers no handle to its message, so all widgets are searched for a showing HUD;
    // the text is accepted in either of its two labels.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* hud = qobject_cast<platform::ProgressHud*>(w); hud && hud->isShowing())
            shown |= hud->detailsLabelText() == QStringLiteral("没有群组")
                || hud->labelText() == QStringLiteral("没有群组");
    EXPECT_TRUE(shown);
}

TEST_F(ChatListTest, ThePlusMenuLeadsToAddingFriendsAndToTheQrOverlay)
{
    signInAsDoctor();
    showTabs();
    harness::tap(screen->addButton());
    ASSERT_TRUE(screen->addFriendView());
    // The menu hangs on the window rather than on the list's own view, so its geometry below is in
    // window coordinates.
    EXPECT_EQ(screen->addFriendView()->parentWidget(), window->window());
    // It starts below the top 64 pixels and ends at 64 + 603 = 667, leaving the bar with the plus
    // button uncovered.
    EXPECT_EQ(screen->addFriendView()->geometry(), QRect(0, 64, 375, 603));
    harness::screenshot(window, QStringLiteral("chat_list_plus_menu"));

    // Calls the block that the menu's button would call, which tests the list's reaction without
    // depending on the menu's layout.
    screen->addFriendView()->addBtnClickBlock();
    settle(1000);
    EXPECT_TRUE(qobject_cast<AddFriendsVC*>(nav()->topViewController()));
    // The menu is hidden, not destroyed, so the accessor stays valid and the second tap can show
    // it again.
    EXPECT_FALSE(screen->addFriendView()->isVisible());
    nav()->popToRootViewController(false);
    settle(1000);

    harness::tap(screen->addButton());
    screen->addFriendView()->addQCodeBtnClickBlock();
    AddFriendsOfQrCodeVC* overlay = screen->addFriendsOfQrCodeVC();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->pushVcBlock);
    // Hands over a lookup answer as if a code had been scanned, so no camera is needed. The
    // details screen is pushed from this answer alone.
    overlay->pushVcBlock({ { "status", 200 },
        { "data", QJsonObject { { "realname", "陈静" }, { "avatar", "" }, { "mobile", "13800000003" } } } });
    settle(1000);
    auto* details = qobject_cast<FriendsDetailsVC*>(nav()->topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->flag(), FriendsDetailsVC::kFlagAdd);
    overlay->removeViewTap();
}

// Goes through the search in the order a user does: reveal the field, type, clear, type through an
// input method, and scroll the field away.
TEST_F(ChatListTest, TheSearchFindsNamesInAnyCaseAndClearingRemovesTheResults)
{
    signInAsDoctor();
    addNamedChat(QStringLiteral("patient_1"), QStringLiteral("Zhao 赵患者"), march(3));
    addNamedChat(QStringLiteral("patient_2"), QStringLiteral("钱患者"), march(2));
    showTabs();
    // Pulling the list down reveals the field.
    screen->scrollViewDidScroll(screen->tableView());
    // A negative offset means the list is pulled past its top. The scroll callback is then called
    // by hand to report the new position.
    screen->tableView()->setContentOffset(QPoint(0, -20));
    screen->scrollViewDidScroll(screen->tableView());
    settle(500);
    EXPECT_TRUE(screen->isSearchBarRevealed());
    EXPECT_EQ(screen->searchBar()->y(), 0);
    // The table moves down by the field's height, so the field takes space of its own and covers
    // no row.
    EXPECT_EQ(screen->tableView()->y(), QRVSearchBar::kHeight);
    screen->tableView()->setContentOffset(QPoint(0, 0));

    // Differs in case from the stored "Zhao" in every letter, so a case-sensitive search would
    // find nothing.
    harness::typeText(screen->searchBar()->textField(), QStringLiteral("zHAO"));
    QRVSearchViewController* results = screen->searchController();
    ASSERT_TRUE(results);
    // Results arrive later than the keystrokes, so the count is waited for, not read at once.
    ASSERT_TRUE(harness::waitUntil([&] { return results->resultsSource.size() == 1; }));
    EXPECT_EQ(results->resultsSource[0].value<ChatListSearchItem>().row->name(), "Zhao 赵患者");
    EXPECT_TRUE(results->isVisible());
    harness::processEvents();
    harness::screenshot(window, QStringLiteral("chat_list_search"));

    // Select all and delete empties the field as a user would, so the change signals fire and the
    // results go away.
    QTest::keyClick(screen->searchBar()->textField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(screen->searchBar()->textField(), Qt::Key_Backspace);
    harness::processEvents();
    EXPECT_FALSE(results->isVisible());

    // Chinese text reaches a field as an input method commit, not as key presses. Both names
    // contain it, hence two results.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("患者"));
    QApplication::sendEvent(screen->searchBar()->textField(), &commit);
    ASSERT_TRUE(harness::waitUntil([&] { return results->resultsSource.size() == 2; }));
    EXPECT_TRUE(results->isVisible());

    // Scrolling up hides the field again.
    screen->tableView()->setContentOffset(QPoint(0, 20));
    screen->scrollViewDidScroll(screen->tableView());
    settle(500);
    EXPECT_FALSE(screen->isSearchBarRevealed());
    EXPECT_EQ(screen->tableView()->y(), 0);
}

// Messaging could not sign in by itself at this start (no keychain service kept its password): the
// tab says so above the list, in its own words, until the user has signed in again.
TEST_F(ChatListTest, ATabWhoseMessagingCannotSignInSaysSoUntilSignedInAgain)
{
    signInAsDoctor();
    answerSystem(QJsonObject {});
    // Both the login state and the stored error are set before showTabs(), as the notice is
    // expected straight after it.
    kits().messaging->loggedIn = false;
    kits().messaging->lastAutoLoginError
        = platform::MessagingError { platform::kMessagingErrorPasswordNotKept, QStringLiteral("not kept") };
    showTabs();
    QLabel* notice = screen->signInNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), QString::fromUtf8(ChatListViewController::kSignInNeededText));
    // As the table's header view, the notice stands above the first row without being a row, so
    // row indexes do not shift.
    EXPECT_EQ(screen->tableView()->tableHeaderView(), notice);
    EXPECT_TRUE(notice->isVisible());
    // heightForWidth() gives the height the wrapped text needs at the notice's width; anything
    // less would cut off its last lines.
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width())) << "the whole text shows";
    harness::screenshot(window, QStringLiteral("chat_list_sign_in_needed"));

    // The kit's state is put right before the delegates hear of the login, so a delegate that
    // reads the kit again finds it signed in.
    kits().messaging->lastAutoLoginError.reset();
    kits().messaging->loggedIn = true;
    for (platform::ChatManagerDelegate* d : kits().messaging->delegates())
        d->didLoginWithInfo(platform::MessagingLoginInfo { QStringLiteral("doc_101") }, std::nullopt);
    // The notice is gone as soon as the callback returns; the table's header is checked after
    // pending events have run.
    EXPECT_FALSE(screen->signInNotice());
    harness::processEvents();
    EXPECT_FALSE(screen->tableView()->tableHeaderView());
}

// Who is signed in, and whether the service answered the system-message count: the fixed rows that
// stand among the conversations' rows.
struct ArrivalCase {
    // Also becomes the last part of the test's name, where GoogleTest accepts only letters, digits
    // and underscores.
    const char* name;
    bool doctor;
    // False makes the count request fail, so the first row is then a dated one that an arrival can
    // displace.
    bool systemRow;
};

class ChatListArrivalTest : public ChatListTest, public ::testing::WithParamInterface<ArrivalCase> { };

// A received message moves its conversation's row alone, without reading the other conversations: the
// rows, their cells on screen and the badge are what a whole rebuild shows afterwards.
TEST_P(ChatListArrivalTest, AReceivedMessageMovesItsRowWhereARebuildPutsIt)
{
    const ArrivalCase& c = GetParam();
    if (c.doctor)
        signInAsDoctor();
    else
        signInAsManager();
    if (!c.systemRow)
        server().on(
            QStringLiteral("api/information/count"), Answer::envelope(QJsonValue::Undefined, 500, "服务器异常"));
    // One hour apart, from patient_0 at 20 March 08:00 down to patient_29 at 19 March 03:00. Every
    // fourth, from 0 to 28, has one unread message, 8 in all.
    for (int i = 0; i < 30; ++i)
        addNamedChat(QStringLiteral("patient_%1").arg(i), QStringLiteral("患者%1").arg(i),
            march(20) - i * 3600 * 1000LL, i % 4 == 0 ? 1 : 0);
    // 19 March 20:30 falls between patient_11 at 21:00 and patient_12 at 20:00, so moves have to
    // count a row that is no conversation.
    answerNews({ channel(1, QStringLiteral("医学新闻"), QStringLiteral("2016-03-19 20:30:00"), 2) });
    showTabs();
    auto& kit = *kits().messaging;

    // Later than all seeded chats, and each arrival adds a minute before use: the first comes at
    // 08:01, the next at 08:02. Every arrival is therefore the newest message.
    qint64 at = march(21);
    int sent = 0;
    const auto arrive = [&](const QString& chatter, bool unread) {
        const platform::MessagingMessage m = message(
            chatter, QStringLiteral("new-%1").arg(sent), at += 60000, text(QStringLiteral("第%1条").arg(sent)), unread);
        ++sent;
        kit.insertMessage(m);
        // The message is in the kit before the delegates hear of it, and the unread event follows.
        // Neither call may cause the conversation list to be read again.
        kit.notify([&m](platform::ChatManagerDelegate& d) { d.didReceiveMessage(m); });
        kit.notify([](platform::ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
    };
    // Each row as shown: kind, name, second line, time and count.
    const auto shown = [&] {
        QStringList out;
        for (const ChatListMessageModelPtr& r : screen->dataSource())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(int(r->modelType))
                       .arg(r->name(), r->detailMsg, r->time)
                       .arg(r->unreadCount);
        return out;
    };
    const auto expectCellsShowTheirRows = [&] {
        platform::TableView* table = screen->tableView();
        // The table keeps its own row count, so a move that updated only one side would show here.
        EXPECT_EQ(table->numberOfRowsInSection(0), screen->dataSource().size());
        // Without visible rows the loop below would check nothing and pass.
        ASSERT_FALSE(table->indexPathsForVisibleRows().isEmpty());
        for (const platform::IndexPath& ip : table->indexPathsForVisibleRows()) {
            ChatListCell* cell = cellAt(ip.row);
            ASSERT_TRUE(cell);
            // Compares the row object itself, not just its text, so a cell still bound to a
            // replaced row is caught.
            EXPECT_EQ(cell->model(), screen->dataSource().value(ip.row)) << ip.row;
            EXPECT_EQ(cell->nameLabel()->text(), screen->dataSource().value(ip.row)->name()) << ip.row;
            // Only the first row draws a top line. When an arrival takes index 0, the cell that
            // held it before has to lose its line.
            EXPECT_EQ(cell->isShowTopLine(), ip.row == 0) << ip.row;
        }
    };

    // The oldest (far below the screen), the same again, one from the middle, one read on arrival.
    const std::pair<const char*, bool> arrivals[]
        = { { "patient_29", true }, { "patient_29", true }, { "patient_5", true }, { "patient_12", false } };
    for (const auto& [chatter, unread] : arrivals) {
        SCOPED_TRACE(chatter);
        // Counts how often the kit's conversation list was read; an unchanged number after the
        // arrival proves that the row was moved without a rebuild.
        const int reads = kit.conversationListReads;
        const qint64 badgeBefore = badge();
        arrive(QString::fromLatin1(chatter), unread);
        EXPECT_EQ(kit.conversationListReads, reads);
        // The last arrival is already read: its row moves like the others, but the badge stays.
        EXPECT_EQ(badge(), badgeBefore + (unread ? 1 : 0));
        expectCellsShowTheirRows();
        const QStringList moved = shown();
        const qint64 movedBadge = badge();
        // The rebuild is the reference: rows and badge were noted after the move, and building
        // everything from the kit must not alter them.
        screen->refreshDataSource();
        EXPECT_EQ(shown(), moved);
        EXPECT_EQ(badge(), movedBadge);
        expectCellsShowTheirRows();
    }
    // The first message of a new conversation: the list is built again with its row.
    arrive(QStringLiteral("patient_new"), true);
    const QStringList withNew = shown();
    // Looked up by chatter because no name was kept for this peer; fixed rows have no
    // conversation, hence the null check first.
    EXPECT_TRUE(std::any_of(screen->dataSource().cbegin(), screen->dataSource().cend(),
        [](const auto& r) { return r->conversation && r->conversation->chatter == QStringLiteral("patient_new"); }));
    expectCellsShowTheirRows();
    screen->refreshDataSource();
    EXPECT_EQ(shown(), withNew);
}

// The three setups differ in what stands above the conversations: system and quick rows, a quick
// row at index 1 without a system row, or the system row alone.
INSTANTIATE_TEST_SUITE_P(SignedIn, ChatListArrivalTest,
    ::testing::Values(ArrivalCase { "doctor", true, true }, ArrivalCase { "doctorWithoutSystemRow", true, false },
        ArrivalCase { "manager", false, true }),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace chatlisttest
