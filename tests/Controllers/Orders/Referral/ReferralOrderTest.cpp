/*
 * Checks the referral order screen in its two uses: confirming a new referral and showing an
 * existing one. A new one gets its patient, service and either an expert or the delegation marker
 * before the push, and sends a create request once the terms are ticked and the submit row is
 * tapped. An existing one gets a type and an order id and fills itself from the details request.
 * The tests follow success, failure and repeated taps, and the final one enters from the orders
 * list.
 */
#include "Controllers/Orders/Referral/MarkCell.h"
#include "Controllers/Utils/Cells/LRCell.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Platform/StatusHud.h"
#include "ReferralFixture.h"

#include <gtest/gtest.h>

using namespace referraltest;

namespace {

class OrderTest : public ReferralTest {
protected:
    // A new referral of the fan 5006, to the expert or, without one, to the platform.
    ReferralOrderVC* openNew(const std::optional<DoctorInfoModel>& doctor)
    {
        auto* screen = new ReferralOrderVC;
        ListModel fans;
        fans.id = 5006;
        fans.realname = QStringLiteral("李明");
        fans.mobile = QStringLiteral("13911117777");
        fans.verified = 1;
        // Uses the expert screen's own conversion, so the order starts with the same patient data
        // as in the app.
        screen->setUserInfoMod(ChooseExpertVC::userInfoOf(fans));
        screen->setDocSevListModel(referralService());
        // Sets one of the two and not both, as the expert screen does.
        if (doctor)
            screen->setDoctorMod(*doctor);
        else
            screen->setHostingQRD(QStringLiteral("hostingQRD"));
        push(screen);
        settle(300);
        return screen;
    }
    // The answer is set before the push, since the screen asks for its details on opening. The
    // long settle lets the loading display go away first.
    ReferralOrderVC* openExisting(quint64 rtype, const Answer& answer)
    {
        server().on(kDetails, answer);
        auto* screen = new ReferralOrderVC;
        screen->setRtype(rtype);
        screen->setOrderID(QStringLiteral("R1"));
        push(screen);
        EXPECT_TRUE(answered(kDetails, 1));
        settle(BaseViewController::kLoadingDismissDelayMs + 800);
        return screen;
    }
    // Section 4 holds the terms of a new referral and section 5 the submit row. The cell is looked
    // up on each call, so one replaced by a reload is not held on to.
    MarkCell* terms(ReferralOrderVC* screen)
    {
        return qobject_cast<MarkCell*>(screen->baseTable()->cellForRowAtIndexPath({ 4, 0 }));
    }
    void tapSubmit(ReferralOrderVC* screen)
    {
        platform::TableView* table = screen->baseTable();
        // The row may lie below the visible part, where a tap would not reach it.
        table->scrollToRowAtIndexPath({ 5, 0 }, platform::TableView::ScrollPosition::Bottom, false);
        // Turns content coordinates into those of the table's visible area: a row at 900 with an
        // offset of 400 is tapped at 500.
        const QRect row = table->rectForRowAtIndexPath({ 5, 0 }).translated(0, -table->contentOffset().y());
        harness::tap(table, row.center());
    }
    // Cells waiting for reuse keep their texts; only a shown one counts.
    bool onScreen(const QString& text)
    {
        QWidget* found = harness::findByText(window, text);
        return found && found->isVisible();
    }
    // The id 111 reappears as target_doctor_id in the create request.
    static DoctorInfoModel expertModel()
    {
        DoctorInfoModel d;
        d.id = 111;
        d.realname = QStringLiteral("王强");
        d.title = QStringLiteral("主任医师");
        d.hospital = QStringLiteral("北京协和医院");
        d.projects = QStringLiteral("心内科");
        d.publish = 20;
        return d;
    }
};

// Runs the same steps twice, first delegated and then with an expert, and compares against the
// flag, so that a placeholder missing in one run and one too many in the other both fail.
TEST_F(OrderTest, ANewReferralSendsTheExpertOrZeroForThePlatform)
{
    server().on(kCreate, Answer::envelope(QJsonValue::Null));
    for (const bool delegated : { true, false }) {
        SCOPED_TRACE(delegated);
        ReferralOrderVC* screen = openNew(delegated ? std::nullopt : std::optional(expertModel()));
        platform::TableView* table = screen->baseTable();
        ASSERT_TRUE(table->isVisible());
        EXPECT_EQ(table->numberOfSections(), 6);
        EXPECT_EQ(table->rectForRowAtIndexPath({ 2, 0 }).height() == ReferralOrderVC::kPlaceholderRowHeight, delegated);
        EXPECT_EQ(onScreen(QString::fromUtf8(ReferralOrderVC::kNoDoctorText)), delegated);
        EXPECT_EQ(qobject_cast<FansCell*>(table->cellForRowAtIndexPath({ 1, 0 }))->nameLab->text(), "李明");
        if (delegated)
            harness::screenshot(window, "referral_order_new_delegated");
        // Without the tick the submit row does nothing, so this has to come before tapSubmit.
        harness::tap(terms(screen)->markBtn);
        EXPECT_TRUE(screen->isEnabled());
        tapSubmit(screen);
        // The server keeps its requests over both runs: the delegated run is the first, the other
        // the second.
        ASSERT_TRUE(answered(kCreate, delegated ? 1 : 2));
        const RecordedRequest sent = lastRequest(kCreate);
        // The platform is addressed as doctor 0.
        EXPECT_EQ(sent.field("target_doctor_id"), delegated ? "0" : "111");
        EXPECT_EQ(sent.field("member_id"), "5006");
        EXPECT_EQ(sent.field("doctor_service_id"), "9005");
        EXPECT_EQ(sent.field("access_token"), "token-1");
        // After a success the screen closes itself, which also leaves the first screen on top for
        // the next run.
        settle(ReferralOrderVC::kCloseDelayMs + 600);
        EXPECT_EQ(top(), root.data());
    }
}

TEST_F(OrderTest, TickingTwiceLeavesTheSubmitRowInert)
{
    ReferralOrderVC* screen = openNew(std::nullopt);
    platform::TableView* table = screen->baseTable();
    // Highlighting is how the row shows whether it can be tapped, and it must follow the tick in
    // both directions.
    EXPECT_FALSE(screen->shouldHighlightRowAtIndexPath(table, { 5, 0 }));
    harness::tap(terms(screen)->markBtn);
    EXPECT_TRUE(screen->shouldHighlightRowAtIndexPath(table, { 5, 0 }));
    harness::tap(terms(screen)->markBtn);
    EXPECT_FALSE(screen->isEnabled());
    EXPECT_FALSE(terms(screen)->isTicked());
    EXPECT_FALSE(screen->shouldHighlightRowAtIndexPath(table, { 5, 0 }));
    // Taps the row for real, as a row without highlight could still react.
    tapSubmit(screen);
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount(kCreate), 0);
    EXPECT_EQ(top(), screen);

    // A new confirmation starts unticked.
    nav->popViewController(false);
    settle(400);
    ReferralOrderVC* again = openNew(std::nullopt);
    // The tick belongs to one screen and is not carried over to the next, so the terms have to be
    // accepted for each referral.
    EXPECT_FALSE(again->isEnabled());
    EXPECT_FALSE(terms(again)->isTicked());
    harness::tap(terms(again)->markBtn);
    EXPECT_TRUE(again->isEnabled());
}

TEST_F(OrderTest, SuccessShowsItsHudAndReturnsToTheFirstScreenASecondLater)
{
    Answer slow = Answer::envelope(QJsonValue::Null);
    // Keeps the first request under way long enough for the second tap to fall into it.
    slow.delayMs = 200;
    server().on(kCreate, slow);
    ReferralOrderVC* screen = openNew(expertModel());
    harness::tap(terms(screen)->markBtn);
    tapSubmit(screen);
    tapSubmit(screen); // a second tap while the first is on its way
    ASSERT_TRUE(harness::waitUntil([] { return Services::statusHud().text() == "操作成功"; }));
    tapSubmit(screen); // and one after the order was made
    ASSERT_TRUE(waitForServerIdle());
    // Three taps, one request: a tap is ignored while a request is running and also after it has
    // succeeded, so no second order is made.
    EXPECT_EQ(requestCount(kCreate), 1);
    // Checks both sides of the closing delay, counted from the moment the message was seen: about
    // 200 ms before its end the screen is still there, and about 600 ms after it the first screen
    // is back.
    settle(ReferralOrderVC::kCloseDelayMs - 200);
    EXPECT_EQ(top(), screen);
    settle(800);
    EXPECT_EQ(top(), root.data());
}

TEST_F(OrderTest, AFailureShowsTheMessageAndKeepsTheTick)
{
    struct Case {
        Answer answer;
        QString shown;
    };
    // A refusal with a message shows that message; status 500, for which none is given here, shows
    // the general text about the network.
    const QList<Case> cases {
        { Answer::envelope(QJsonValue::Null, 400, "该患者已在转诊中"), "该患者已在转诊中" },
        { Answer::envelope(QJsonValue::Null, 500), "网络过慢，请稍候重试" },
    };
    ReferralOrderVC* screen = openNew(expertModel());
    harness::tap(terms(screen)->markBtn);
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        server().on(kCreate, c.answer);
        tapSubmit(screen);
        // The count rises to 1 and then 2 on the same screen, which shows that a failure lets the
        // doctor submit again without a new tick.
        ASSERT_TRUE(answered(kCreate, ++sent));
        EXPECT_NE(harness::findByText(window, c.shown), nullptr);
        // Waits until the message has gone, so that the next round finds its own text, and long
        // enough to see that a failure does not close the screen.
        settle(BaseViewController::kInfoHudMs + 1200);
        EXPECT_EQ(top(), screen);
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_TRUE(terms(screen)->isTicked());
    }
}

TEST_F(OrderTest, HelpRowsOpenTheirPages)
{
    ReferralOrderVC* screen = openNew(std::nullopt);
    struct Case {
        int section;
        const char* title;
        const char* path;
    };
    for (const Case& c :
        { Case { 3, "收入明细", "/help/referral-income" }, Case { 4, "条款协议", "/help/referral-statement" } }) {
        // Selects the row directly, so its position in the table does not matter.
        screen->didSelectRowAtIndexPath(screen->baseTable(), { c.section, 0 });
        settle(600);
        auto* web = qobject_cast<WebViewController*>(top());
        ASSERT_NE(web, nullptr) << c.title;
        EXPECT_EQ(web->webTitle(), c.title);
        // Compares the end of the address, since the part before the path depends on the server in
        // use.
        EXPECT_TRUE(web->webUrlString().endsWith(c.path)) << web->webUrlString().toStdString();
        nav->popViewController(false);
        settle(600);
    }
}

TEST_F(OrderTest, AnExistingOrderShowsItsNoticeAndPlaceholders)
{
    struct Case {
        const char* what;
        QString expert;
        bool attendee;
        QString notice;
    };
    // The notice names the expert if there is one and the platform otherwise; the patient's name
    // is the same in both cases because the order's user carries it.
    const QList<Case> cases {
        { "expert and attendee", "陈静", true, "您已将孙小雨的转诊申请提交给陈静医生，您可以点击查看转诊进程。" },
        { "platform, no attendee", QString(), false, "您已将孙小雨的转诊申请提交给ziz平台，您可以点击查看转诊进程。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReferralOrderVC* screen = openExisting(102, Answer::envelope(referralOrder("R1", c.expert, c.attendee)));
        EXPECT_EQ(lastRequest(kDetails).field("order_id"), "R1");
        platform::TableView* table = screen->baseTable();
        ASSERT_TRUE(table->isVisible());
        // One section fewer than the six of a new referral.
        EXPECT_EQ(table->numberOfSections(), 5);
        EXPECT_EQ(screen->existingNotice(), c.notice);
        EXPECT_NE(harness::findByText(window, c.notice), nullptr);
        EXPECT_EQ(onScreen(QString::fromUtf8(ReferralOrderVC::kNoAttendeeText)), !c.attendee);
        EXPECT_EQ(onScreen(QString::fromUtf8(ReferralOrderVC::kNoDoctorText)), c.expert.isEmpty());
        // In an existing order section 2 belongs to the attendee, whereas in a new referral its
        // height depends on the doctor.
        EXPECT_EQ(
            table->rectForRowAtIndexPath({ 2, 0 }).height() == ReferralOrderVC::kPlaceholderRowHeight, !c.attendee);
        // The symptoms row is there even without an attendee, although the symptom is then absent
        // from the answer.
        EXPECT_NE(qobject_cast<SymptomsCell*>(table->cellForRowAtIndexPath({ 3, 0 })), nullptr);
        harness::screenshot(window, c.attendee ? "referral_order_existing" : "referral_order_existing_platform");
        nav->popViewController(false);
        settle(600);
    }
}

TEST_F(OrderTest, AFailedLoadLeavesTheScreenEmptyAndOtherTypesShowNothing)
{
    ReferralOrderVC* failed = openExisting(102, Answer::envelope(QJsonValue::Null, 404, "订单不存在"));
    // The table stays hidden and no order is stored, so nothing half filled can be seen.
    EXPECT_FALSE(failed->baseTable()->isVisible());
    EXPECT_FALSE(failed->orderMod().has_value());
    nav->popViewController(false);
    settle(600);
    // The details are valid here, so the empty table comes from the type alone.
    ReferralOrderVC* other = openExisting(5, Answer::envelope(referralOrder("R1", "陈静", true)));
    EXPECT_EQ(other->baseTable()->numberOfSections(), 0);
}

TEST_F(OrderTest, LeavingForgetsTheExpandedIntroduction)
{
    ReferralOrderVC* screen = openNew(expertModel());
    // Set after the screen was opened, so that it must be the leaving that clears them and not the
    // opening.
    for (const char* key :
        { IntroductionCell::kGoodat, IntroductionCell::kWorkExperience, IntroductionCell::kScientific })
        set(key, "1");
    (void)screen;
    nav->popViewController(false);
    settle(600);
    for (const char* key :
        { IntroductionCell::kGoodat, IntroductionCell::kWorkExperience, IntroductionCell::kScientific })
        EXPECT_FALSE(defaults().objectForKey(QString::fromLatin1(key)).isValid()) << key;
}

} // namespace

namespace {

// The orders tab opens a referral order from its type-3 row.
class ListToReferralTest : public OrdersTest { };

TEST_F(ListToReferralTest, AReferralRowOpensItsOrder)
{
    signIn(true);
    // The clinic id matches the service used elsewhere.
    serveInvites({ clinicRow(9001, 301, QStringLiteral("朝阳社区诊所"), 20) });
    server().on(kDoctorList, pageAnswer(1, 1, QJsonArray { orderJson("R7", 3, 2) }));
    server().on(kDetails, Answer::envelope(referralOrder("R7", "陈静", false)));
    openHome();
    // The page does not exist right after opening, so the condition tests the pointer before
    // asking whether its list has arrived.
    ASSERT_TRUE(harness::waitUntil([&] { return page() && page()->isRequestBack(); }));
    settle(1500);
    page()->didSelectRowAtIndexPath(page()->baseTable(), { 0, 0 });
    settle(600);
    auto* order = qobject_cast<ReferralOrderVC*>(nav->topViewController());
    ASSERT_NE(order, nullptr);
    // The list must open the order as an existing one; any other type could leave the screen
    // without sections or start a new referral.
    EXPECT_EQ(order->rtype(), ReferralOrderVC::kExistingOrder);
    EXPECT_EQ(order->orderID(), "R7");
    // Waits before lastRequest is read, because there has to be a recorded request to look at.
    ASSERT_TRUE(waitForRequests(kDetails, 1));
    EXPECT_EQ(lastRequest(kDetails).field("order_id"), "R7");
}

} // namespace
