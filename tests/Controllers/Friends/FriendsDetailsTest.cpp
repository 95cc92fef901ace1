/*
 * Opens the friend details screen in add, address book and agree mode and checks its layout, the
 * requests its button sends and what follows success or failure. The open helpers give a new
 * screen its flag and data before pushing it. Server answers are set per test, while messaging,
 * WeChat, QQ and SMS are fakes that record what they receive and return what the test sets. After
 * a success the screen stays for kCloseDelayMs and then leaves, so tests move time past that delay
 * before they expect it gone.
 */
#include "FriendsFixture.h"

#include "Controllers/Friends/FriendsDetailsVC.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Models/Base/RecordMapper.h"
#include "Platform/kits/QQKit.h"
#include "Platform/ui/Button.h"
#include "support/fakes/MessagingKitFake.h"
#include "support/fakes/QQKitFake.h"
#include "support/fakes/WeChatKitFake.h"

namespace friendstest {
namespace {

class FriendsDetailsTest : public FriendsTest {
protected:
    FriendsDetailsVC* openAdd()
    {
        auto* details = new FriendsDetailsVC;
        details->setFlag(FriendsDetailsVC::kFlagAdd);
        details->setName(QStringLiteral("陈静"));
        details->setMobile(QStringLiteral("13800000003"));
        return push(details);
    }
    // The registered state is held twice, on the screen and as status in the record, and the two
    // are kept in step: kRegistered gives status 1, anything else 0. A registered contact is
    // offered as a friend to add, an unregistered one gets the invitation.
    FriendsDetailsVC* openBook(int registered, const QString& name = QStringLiteral("张三"))
    {
        auto* details = new FriendsDetailsVC;
        MobileAddessBookModel book;
        book.realname = name;
        book.mobile = QStringLiteral("13900000001");
        book.status = registered == FriendsDetailsVC::kRegistered ? 1 : 0;
        details->setFlag(FriendsDetailsVC::kFlagAddressBook);
        details->setIsRegistQuordoc(registered);
        details->setBookModel(book);
        return push(details);
    }
    FriendsDetailsVC* openAgree(const QJsonObject& json)
    {
        auto* details = new FriendsDetailsVC;
        FriendRequestListModel model;
        // The model is filled from JSON through its meta-object, so a test describes a request in
        // the same form in which the server answers it.
        RecordMapper::fill(&model, &FriendRequestListModel::staticMetaObject, json);
        details->setFlag(FriendsDetailsVC::kFlagAgree);
        details->setModel(model);
        return push(details);
    }
};

TEST_F(FriendsDetailsTest, EachModeLaysOutItsCardMessageAndButton)
{
    const struct {
        const char* shot;
        // Held as a function so that a screen is built and pushed only when the loop reaches its
        // row, after the one before has been popped.
        std::function<FriendsDetailsVC*()> open;
        bool notice;
        const char* label;
        const char* button;
        bool editable;
    } modes[] = {
        { "friends_details_add", [&] { return openAdd(); }, false, "我给对方留言:", "添加为好友", true },
        { "friends_details_invite", [&] { return openBook(FriendsDetailsVC::kNotRegistered); }, true,
            "我给对方留言:", "发送邀请", true },
        { "friends_details_book_add", [&] { return openBook(FriendsDetailsVC::kRegistered); }, false,
            "我给对方留言:", "添加为好友", true },
        { "friends_details_agree", [&] { return openAgree(request(41, 103, 101, 0, QStringLiteral("我是陈静"))); },
            false, "对方给我留言:", "同意添加为好友", false },
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.shot);
        FriendsDetailsVC* details = mode.open();
        EXPECT_EQ(details->notice()->isVisible(), mode.notice);
        // QRect::bottom() is top + height - 1, so the 1 leads to the first line below the notice
        // and the 10 is the gap. Without a notice the card starts at 10.
        const int cardTop = mode.notice ? details->notice()->geometry().bottom() + 1 + 10 : 10;
        EXPECT_EQ(details->card()->geometry(), QRect(0, cardTop, 375, 80));
        EXPECT_EQ(details->messageRow()->geometry(), QRect(0, cardTop + 90, 375, 44));
        EXPECT_EQ(details->messageLabel()->text(), QString::fromUtf8(mode.label));
        EXPECT_EQ(details->actionButton()->title(), QString::fromUtf8(mode.button));
        EXPECT_TRUE(details->actionButton()->isVisible());
        // With cardTop 10 the card ends at 90, the message row runs from 100 to 144, and the
        // button starts 20 below it at 164.
        EXPECT_EQ(details->actionButton()->geometry(), QRect(10, cardTop + 90 + 44 + 20, 355, 44));
        EXPECT_EQ(details->texF()->isReadOnly(), !mode.editable);
        // Exactly one green button shows.
        int shown = 0;
        // Buttons are counted by visibility and height, so one left showing from another mode is
        // caught even if it lies behind the right one.
        for (auto* b : details->findChildren<platform::Button*>())
            if (b->isVisible() && b->height() == 44)
                ++shown;
        EXPECT_EQ(shown, 1);
        harness::screenshot(window, QString::fromUtf8(mode.shot));
        nav->popViewController(false);
        settle(500);
    }
}

TEST_F(FriendsDetailsTest, AgreeModeShowsTheOtherPartyAndTheRemark)
{
    // The user is 101, so the other party is the requester, 103, whose name, phone and remark fill
    // the screen.
    FriendsDetailsVC* details = openAgree(request(41, 103, 101, 0, QStringLiteral("我是陈静")));
    EXPECT_EQ(details->nameLabel()->text(), "陈静");
    EXPECT_EQ(details->phoneLabel()->text(), "手机号：13800000003");
    EXPECT_EQ(details->texF()->text(), "我是陈静");
    EXPECT_TRUE(details->texF()->placeholderText().isEmpty());
}

TEST_F(FriendsDetailsTest, AddSucceedsAndClosesASecondLater)
{
    server().on(QStringLiteral("/api/friend/add"), Answer::envelope(QJsonValue::Null));
    FriendsDetailsVC* details = openAdd();
    details->texF()->setText(QStringLiteral("你好"));
    harness::tap(details->actionButton());
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains("添加成功"); }));
    const auto sent = server().requestsTo(QStringLiteral("/api/friend/add"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("mobile"), "13800000003");
    EXPECT_EQ(sent[0].field("remark"), "你好");
    EXPECT_EQ(sent[0].field("access_token"), "tok-101");
    // Ten milliseconds before the delay ends the screen must still be on top. The 400 that follow
    // cover the rest of the delay and the transition.
    advance(FriendsDetailsVC::kCloseDelayMs - 10);
    EXPECT_EQ(top(), details);
    settle(400);
    EXPECT_NE(top(), details);
}

TEST_F(FriendsDetailsTest, AddRefusalShowsTheMessageOrNothing)
{
    FriendsDetailsVC* details = openBook(FriendsDetailsVC::kRegistered);
    server().on(QStringLiteral("/api/friend/add"), Answer::envelope(QJsonValue(), 400, QStringLiteral("已经是好友")));
    harness::tap(details->actionButton());
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains("已经是好友"); }));
    // The number is the one in the address book record, since openBook() does not call
    // setMobile().
    EXPECT_EQ(server().requestsTo(QStringLiteral("/api/friend/add"))[0].field("mobile"), "13900000001");
    settle(2000);
    // A refusal without a message stays silent here, whereas agreeing falls back to a general text
    // in the same case.
    server().on(QStringLiteral("/api/friend/add"), Answer::envelope(QJsonValue(), 400));
    harness::tap(details->actionButton());
    // The first round's request is still in the log, so the wait is for a count of 2.
    ASSERT_TRUE(waitForRequests(QStringLiteral("/api/friend/add"), 2));
    settle(1500);
    EXPECT_TRUE(textHuds().isEmpty());
    EXPECT_EQ(top(), details);
}

TEST_F(FriendsDetailsTest, AgreeAsTheTargetGreetsOnceAndRemovesTheConversation)
{
    // The conversation is stored as DOC_103 while the greeting goes to doc_103, so removing it by
    // exact name would miss it.
    kits().messaging->conversationForChatter(
        QStringLiteral("DOC_103"), platform::MessagingConversationType::Chat, true);
    server().on(QStringLiteral("/api/friend/agree"), Answer::envelope(QJsonValue::Null));
    FriendsDetailsVC* details = openAgree(request(41, 103, 101, 0));
    harness::tap(details->actionButton());
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "操作成功"; }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/api/friend/agree"))[0].field("invite_id"), "41");
    // The user is the target of request 41, so agreeing sends one greeting to the requester.
    ASSERT_EQ(kits().messaging->sentMessages.size(), 1);
    const platform::MessagingMessage greeting = kits().messaging->sentMessages[0];
    EXPECT_EQ(greeting.to, "doc_103");
    EXPECT_EQ(greeting.bodies.value(0).text, "你已经添加了李明为好友,现在可以开始聊天");
    EXPECT_EQ(greeting.ext.value("isFristMessage").toString(), "isFristMessage");
    EXPECT_EQ(greeting.ext.value("real_name").toString(), "李明");
    EXPECT_EQ(greeting.ext.value("head_image").toString(), "");
    // The conversation goes once the send has ended, whatever the case of its name.
    const auto hasConversation = [&] {
        for (const auto& c : kits().messaging->conversations())
            if (c.chatter.toLower() == "doc_103")
                return true;
        return false;
    };
    // Pending events run first, which shows that the conversation outlasts the send call and is
    // not just waiting for a queued removal.
    settle(0);
    EXPECT_TRUE(hasConversation());
    kits().messaging->notify([&](platform::ChatManagerDelegate& d) {
        // The report is a copy of the sent message with nothing but the delivery state changed, so
        // it still matches the greeting. The removal follows from this report.
        platform::MessagingMessage done = greeting;
        done.deliveryState = platform::MessageDeliveryState::Delivered;
        d.didUpdateDeliveryState(done);
    });
    settle(0);
    EXPECT_FALSE(hasConversation());
    settle(FriendsDetailsVC::kCloseDelayMs + 400);
    EXPECT_NE(top(), details);
}

TEST_F(FriendsDetailsTest, AgreeAsTheRequesterSendsNoGreetingAndFailureKeepsTheScreen)
{
    // The first answer fails without a message, which gives the general text and leaves the screen
    // open. The second tap then has to work, so a failure must not leave the button dead.
    server().on(QStringLiteral("/api/friend/agree"), Answer::envelope(QJsonValue(), 500));
    FriendsDetailsVC* details = openAgree(request(42, 101, 104, 0));
    harness::tap(details->actionButton());
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains("网络过慢，请稍候重试"); }));
    settle(2000);
    EXPECT_EQ(top(), details);
    server().on(QStringLiteral("/api/friend/agree"), Answer::envelope(QJsonValue::Null));
    harness::tap(details->actionButton());
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "操作成功"; }));
    settle(FriendsDetailsVC::kCloseDelayMs + 400);
    EXPECT_NE(top(), details);
    // In request 42 the user is the one who asked, so agreeing succeeds and closes the screen
    // without a greeting.
    EXPECT_TRUE(kits().messaging->sentMessages.isEmpty());
}

TEST_F(FriendsDetailsTest, InvitationSheetTextsAndResults)
{
    FriendsDetailsVC* details = openBook(FriendsDetailsVC::kNotRegistered);
    // With an empty message field the text has no part for a message. Once there is one, it goes
    // in before the link and gets its own full stop.
    EXPECT_EQ(details->getShareConten(),
        "李明邀请您成为TA的好友，请您确认。查看详情：https://quordoctor.example/d/101【ziz】");
    details->texF()->setText(QStringLiteral("我是李明"));
    EXPECT_EQ(details->getShareConten(),
        "李明邀请您成为TA的好友，请您确认。对方留言：我是李明。查看详情：https://quordoctor.example/d/101【ziz】");

    harness::tap(details->actionButton());
    // The sheet needs kAnimationMs to come in; the extra 50 lets it finish before its buttons are
    // read.
    settle(CustomActionSheet::kAnimationMs + 50);
    ASSERT_TRUE(details->sheet());
    EXPECT_EQ(details->sheet()->titleLab()->text(), "请选择您的发送方式");
    ASSERT_EQ(details->sheet()->buttons().size(), 4);
    EXPECT_EQ(details->sheet()->buttons()[3]->titleLabel()->text(), "");
    harness::screenshot(window, QStringLiteral("friends_invite_sheet"));
    // The empty fourth button does nothing.
    details->choseAtIndex(3);
    EXPECT_TRUE(kits().wechat->sent.isEmpty() && kits().qq->sentTexts.isEmpty() && kits().sms->composed.isEmpty());
    EXPECT_TRUE(textHuds().isEmpty());

    // Index 0 is WeChat, 1 is SMS and 2 is QQ. The choices are made by direct calls, so the rest
    // of the test needs no further taps on the sheet.
    details->choseAtIndex(0);
    EXPECT_EQ(textHuds(), QStringList({ "您尚未安装微信" }));
    EXPECT_TRUE(kits().wechat->sent.isEmpty());
    settle(2000);
    kits().wechat->installed = true;
    details->choseAtIndex(0);
    // A count of one also shows that the refused attempt before was not kept and sent later.
    ASSERT_EQ(kits().wechat->sent.size(), 1);
    EXPECT_EQ(kits().wechat->sent[0].scene, platform::WeChatScene::Session);
    EXPECT_EQ(kits().wechat->sent[0].text, details->getShareConten());

    kits().sms->canSend = true;
    details->choseAtIndex(1);
    ASSERT_EQ(kits().sms->composed.size(), 1);
    EXPECT_EQ(kits().sms->composed[0].body, details->getShareConten());
    // The composer's outcome is given by hand, and the hud that follows reports this result and
    // not the opening of the composer.
    kits().sms->finish(platform::MessageComposeResult::Sent);
    EXPECT_EQ(textHuds(), QStringList({ "已发送" }));
    settle(2000);

    namespace Code = platform::QQApiSendResultCode;
    // Three codes share the text for wrong parameters, and Sent is paired with an empty text
    // because a successful send shows no hud.
    const QList<QPair<int, QString>> qq { { Code::QQNotInstalled, "尚未安装QQ" },
        { Code::QQNotSupportApi, "API接口不支持" }, { Code::MessageTypeInvalid, "发送参数错误" },
        { Code::MessageContentNull, "发送参数错误" }, { Code::MessageContentInvalid, "发送参数错误" },
        { Code::AppNotRegistered, "App未注册" }, { Code::SendFailed, "发送失败" }, { Code::Sent, "" } };
    for (const auto& [code, text] : qq) {
        SCOPED_TRACE(code);
        kits().qq->sendResult = code;
        details->choseAtIndex(2);
        // The fake records the text even when it returns a failure, so last() is valid from the
        // first code on.
        EXPECT_EQ(kits().qq->sentTexts.last().text, details->getShareConten());
        EXPECT_EQ(textHuds(), text.isEmpty() ? QStringList() : QStringList({ text }));
        // The hud must be gone before the next code: the three parameter errors follow each other
        // with the same text, and an old hud would pass for a new one.
        settle(2000);
    }
}

} // namespace
} // namespace friendstest
