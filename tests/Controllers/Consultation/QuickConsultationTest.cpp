/*
 * Covers the quick requests a doctor can accept, from the push that announces them to the notice
 * that follows. QRVOrderReceivedHelper counts new-request pushes in the user defaults under the
 * doctor's id and posts notifications; the open list screen reacts to these by loading again or
 * showing a notice. The fixture signs in doctor 101 and answers from members that a test sets
 * before it acts. Its observer counts the notifications, so the helper can be checked without a
 * screen.
 */
#include "Controllers/Consultation/QRVQuickReferenceCell.h"
#include "Controllers/Consultation/QRVQuickReferenceServiceVc.h"
#include "Controllers/Consultation/QRVQuickReferenceTipView.h"
#include "Controllers/Utils/Dialogs/QRVCustomIOSAlertView.h"
#include "Controllers/Utils/QRVOrderReceivedHelper.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Button.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QLabel>

namespace {

using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

// The type is a QJsonValue so that both 103 and "103" can be sent. An undefined time leaves the
// key out altogether, which is the case of a push without a time.
QJsonObject push(
    const QJsonValue& type, const QJsonValue& time = QJsonValue::Undefined, const QString& alert = "新请求")
{
    QJsonObject extras { { "type", type } };
    if (!time.isUndefined())
        extras.insert("time", time);
    return { { "aps", QJsonObject { { "alert", alert } } }, { "extras", extras } };
}

// The row names doctor 999 while 101 is signed in, so the accept test can tell which of the two
// ids is sent.
QJsonObject request(const QString& orderId, int status, int sex = 1)
{
    return { { "order_id", orderId }, { "doctor_id", 999 }, { "user_id", 5101 }, { "status", status },
        { "name", "陈静" }, { "sex", sex }, { "age", 28 }, { "avatar", "" }, { "created_at", "2016-12-17 09:40:00" } };
}

// Tests steer the server through list and sureStatus, and read the effects from the stored values,
// the notices and the two notification counters.
class QuickTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        accessToken t;
        t.access_token = "tok-doctor";
        t.expires_in = "7200";
        AccountTool::saveAccessToken(t);
        defaults().setObject(QString::fromLatin1(SessionKeys::doctorId), "101");
        // The handlers read the members when a request comes in, so a changed list or sureStatus
        // takes effect from the next request on.
        server().on("api/fast/fast-list", [this](const RecordedRequest&) {
            return Answer::envelope(QJsonObject { { "list", list } });
        });
        server().on("api/fast/sure-order", [this](const RecordedRequest&) {
            return Answer::envelope(QJsonObject { { "status", sureStatus } });
        });
        Services::notifications().addObserver(
            k_Notyfication_OrderReceived, &observer, [this](const auto&) { ++received; });
        Services::notifications().addObserver(
            Notification_CancelOrder, &observer, [this](const auto&) { ++cancelled; });
    }
    void TearDown() override
    {
        // Notices a test has left open are closed before the base class takes down its part.
        for (QRVCustomIOSAlertView* a : window->findChildren<QRVCustomIOSAlertView*>())
            a->close();
        WindowTest::TearDown();
    }

    platform::UserDefaults& defaults() { return Services::defaults(); }
    // Reads the values of doctor 101, whoever is signed in; the check for doctor 102 therefore
    // spells out its own key.
    QVariant stored(const char* prefix) { return defaults().objectForKey(QString::fromLatin1(prefix) + "101"); }
    QRVQuickReferenceServiceVc* openScreen()
    {
        auto* screen = new QRVQuickReferenceServiceVc;
        showInNavigation(screen);
        // Both conditions are needed: with no request sent yet the running count is zero as well,
        // and a request that has arrived may still be waiting for its answer.
        harness::waitUntil([&] {
            return !server().requestsTo("api/fast/fast-list").isEmpty() && BaseRequest::shared().runningCount() == 0;
        });
        settle(1000);
        return screen;
    }
    // Gives the last alert found in the window, or null when there is none, which the accept case
    // without a notice relies on.
    QRVCustomIOSAlertView* notice()
    {
        const auto alerts = window->findChildren<QRVCustomIOSAlertView*>();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    // Counts all list requests since the test began, so callers compare it with a number taken
    // before their action.
    int listRequests() { return int(server().requestsTo("api/fast/fast-list").size()); }

    QObject observer;
    int received = 0;
    int cancelled = 0;
    QJsonArray list;
    int sureStatus = 1;
};

TEST_F(QuickTest, NewRequestPushesAreCountedPerDoctorOnce)
{
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(103, "2016-12-17 09:40:00", "第一条"));
    // The same push with its type as text: the equal time marks it as a repeat, so the count and
    // the notifications stay at 1.
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push("103", "2016-12-17 09:40:00", "第一条"));
    EXPECT_EQ(stored(QRVOrderReceivedHelper::kCountKey).toLongLong(), 1);
    EXPECT_EQ(received, 1);
    // Without a time every push counts, and the stored time goes.
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(103, QJsonValue::Undefined, "第二条"));
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(103, QJsonValue::Undefined, "第三条"));
    // One timed push and two without a time make three; the stored alert text is that of the
    // latest.
    EXPECT_EQ(stored(QRVOrderReceivedHelper::kCountKey).toLongLong(), 3);
    EXPECT_EQ(stored(QRVOrderReceivedHelper::kAlertContentKey).toString(), "第三条");
    EXPECT_FALSE(stored(QRVOrderReceivedHelper::kTimeKey).isValid());
    EXPECT_EQ(received, 3);
    // Another doctor starts from his own count; with no doctor nothing is counted.
    defaults().setObject(QString::fromLatin1(SessionKeys::doctorId), "102");
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(103, "2016-12-17 09:40:00"));
    // The key ends in 102, so this count starts at 1, while received goes on over both doctors and
    // reaches 4.
    EXPECT_EQ(defaults().integerForKey("orderMessageCount102"), 1);
    defaults().removeObjectForKey(QString::fromLatin1(SessionKeys::doctorId));
    // The time is a new one, so the missing doctor is what keeps this push from being counted.
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(103, "2016-12-17 10:00:00"));
    EXPECT_EQ(received, 4);
    // 104 is announced; anything else is not this helper's.
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(104));
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(105));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(received, 4);
}

TEST_F(QuickTest, RowsShowTheStateAndOnlyAWaitingRequestOffersAccept)
{
    // States 0 to 4 have a text of their own and 9 has none. The sexes 2 and 0 are mixed in to
    // show that 1 gives 男 and both others give 女.
    list = { request("Q1", 0), request("Q2", 1, 2), request("Q3", 2, 0), request("Q4", 3), request("Q5", 4),
        request("Q6", 9) };
    QRVQuickReferenceServiceVc* screen = openScreen();
    EXPECT_TRUE(harness::findByText(window, "快速接诊"));
    const RecordedRequest sent = server().requestsTo("api/fast/fast-list").value(0);
    EXPECT_EQ(sent.field("access_token"), "tok-doctor");
    EXPECT_EQ(sent.field("doctor_id"), "101");
    ASSERT_EQ(screen->list().size(), 6);
    const struct {
        const char* tip;
        bool accept;
        const char* name;
    } rows[] = { { "等待接诊", true, "陈静/男/28岁" }, { "接诊成功", false, "陈静/女/28岁" },
        { "视频中", false, "陈静/女/28岁" }, { "订单已被抢", false, "陈静/男/28岁" },
        { "用户取消", false, "陈静/男/28岁" }, { "", false, "陈静/男/28岁" } };
    for (int i = 0; i < 6; ++i) {
        // The cell stands alone and is filled from the screen's parsed model, so the check does
        // not depend on which rows the table has built.
        QRVQuickReferenceCell cell;
        cell.setOrderReceiveModel(screen->list()[i]);
        EXPECT_EQ(cell.tipLabel()->text(), rows[i].tip) << i;
        // The cell itself is not shown, so isVisible would be false in all six rows; isVisibleTo
        // asks whether the button would appear along with its cell.
        EXPECT_EQ(cell.quickBtn()->isVisibleTo(&cell), rows[i].accept) << i;
        EXPECT_EQ(cell.nameLabel()->text(), rows[i].name) << i;
        EXPECT_EQ(cell.serverNameLabel()->text(), "视频咨询");
        EXPECT_EQ(cell.timeLabel()->text(), "2016-12-17 09:40:00");
    }
    harness::screenshot(window, "consultation_quick");
}

// Accepting is the signed-in doctor's act, whatever doctor the row names; the answer's state picks
// the notice, whose button loads the list again.
TEST_F(QuickTest, AcceptSendsTheSignedInDoctorAndTheAnswerPicksTheNotice)
{
    list = { request("Q1", 0) };
    QRVQuickReferenceServiceVc* screen = openScreen();
    // State 2 has no text: the accept request is sent as usual, but no notice may appear. It comes
    // last, so it also shows that the earlier notices are gone.
    const struct {
        int status;
        const char* text;
    } cases[] = { { 1, QRVQuickReferenceServiceVc::kAcceptedNotice }, { 3, QRVQuickReferenceServiceVc::kTakenNotice },
        { 4, QRVQuickReferenceServiceVc::kCancelledNotice }, { 2, nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        sureStatus = c.status;
        // Fetched anew in each pass, because the reload after a notice may rebuild the cells and
        // leave an older pointer dangling.
        auto* cell = screen->tableView()->findChildren<QRVQuickReferenceCell*>().value(0);
        ASSERT_TRUE(cell);
        const int sent = int(server().requestsTo("api/fast/sure-order").size());
        cell->quickBtnClick();
        ASSERT_TRUE(harness::waitUntil([&] {
            return server().requestsTo("api/fast/sure-order").size() == sent + 1
                && BaseRequest::shared().runningCount() == 0;
        }));
        // Lets work queued behind the answer run, so that the notice is up before it is looked
        // for.
        harness::processEvents();
        const RecordedRequest accept = server().requestsTo("api/fast/sure-order").last();
        EXPECT_EQ(accept.field("doctor_id"), "101");
        EXPECT_EQ(accept.field("user_id"), "5101");
        EXPECT_EQ(accept.field("order_id"), "Q1");
        if (!c.text) {
            EXPECT_EQ(notice(), nullptr);
            continue;
        }
        QRVCustomIOSAlertView* shown = notice();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title(), "提示");
        EXPECT_EQ(shown->message(), QString::fromUtf8(c.text));
        const int loads = listRequests();
        harness::tap(harness::findByText(shown, "确定"));
        ASSERT_TRUE(harness::waitUntil([&] { return listRequests() == loads + 1; }));
        // Gives the closed notice and the reloaded list time to settle before the next pass
        // searches for a cell and an alert.
        settle(1000);
    }
}

TEST_F(QuickTest, ACancellationPushShowsItsNoticeAndANewRequestReloads)
{
    list = { request("Q1", 0) };
    openScreen();
    const int loads = listRequests();
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(103, "2016-12-17 11:00:00"));
    // The new request reloads the list without a tap. The notice's button later adds the second
    // load, hence loads + 2 at the end.
    ASSERT_TRUE(harness::waitUntil([&] { return listRequests() == loads + 1; }));
    QRVOrderReceivedHelper::handleOrderReceivingMessage(push(104));
    QRVCustomIOSAlertView* shown = notice();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message(), "抱歉，用户已取消服务请求！");
    harness::tap(harness::findByText(shown, "确定"));
    ASSERT_TRUE(harness::waitUntil([&] { return listRequests() == loads + 2; }));
}

TEST_F(QuickTest, TheTipPanelShrinksAwayAndAnnouncesTheCancellation)
{
    auto* holder = new QWidget(window);
    auto* tip = new QRVQuickReferenceTipView(QRect(30, 200, 300, 180), holder);
    tip->setStr("抱歉，用户已取消服务请求！");
    EXPECT_EQ(tip->messageLabel()->text(), "抱歉，用户已取消服务请求！");
    // Confirming is expected to delete the holder as well as the panel inside it; the QPointer
    // makes that visible without touching freed memory.
    QPointer<QWidget> watched(holder);
    tip->confirmClick();
    settle(QRVQuickReferenceTipView::kCloseMs + 20);
    EXPECT_FALSE(watched);
    // No push was sent in this test, so the one cancellation comes from the panel itself.
    EXPECT_EQ(cancelled, 1);
}

} // namespace
