/*
 * Tests the appointment detail as a whole screen: which sections it shows, what its buttons ask
 * and send, and how it reacts to notifications, pictures and calls. Each test opens an order
 * through openDetail with a chosen role and status, then taps texts on the screen or asks the
 * screen for its cells. Requests are checked on the recording test server. Timing matters, since
 * alerts, messages and the way back to the root all run with delays.
 */
#include "Controllers/Orders/Detail/AdviceCell.h"
#include "Controllers/Orders/Detail/MsgCell.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "OrderDetailFixture.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace orderstest;

namespace {

// Lets the tests pass plain literals as field names.
QString field(const RecordedRequest& r, const char* key)
{
    return r.field(QString::fromLatin1(key));
}

} // namespace

// Opens one order after another and compares the table with the expected rows. In these cases
// sections 1 and 2 appear for the manager, section 5 joins at status 14 and 22, and section 6
// appears only where stars were given.
TEST_F(OrderDetailTest, SectionsFollowRoleAndStatus)
{
    struct Case {
        bool doctor;
        int status;
        int stars;
        QList<int> rows; // per section
        int header0Extra; // 0: no sentence
        int footer0;
    };
    // The list of rows must have as many entries as the screen has sections, since the loop
    // indexes it by section. Status 99 stands for an unknown one: the head gets no sentence and no
    // button.
    const QList<Case> cases {
        { true, 2, 0, { 1, 0, 0, 1, 1, 0, 0, 1 }, 1, 60 },
        { false, 14, 3, { 1, 1, 1, 1, 1, 1, 1, 1 }, 1, 10 },
        { true, 22, 0, { 1, 0, 0, 1, 1, 1, 0, 1 }, 1, 10 },
        { true, 99, 0, { 1, 0, 0, 1, 1, 0, 0, 1 }, 0, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        OrderDetail* screen = openDetail(c.doctor, appointmentOrder("A1", c.status, c.stars));
        platform::TableView* table = screen->baseTable();
        ASSERT_TRUE(table->isVisible());
        for (int section = 0; section < OrderDetail::kSections; ++section) {
            EXPECT_EQ(table->numberOfRowsInSection(section), c.rows[section]) << section;
            // Sections 1 to 6 have a header exactly when they have rows: 40 high with a view,
            // otherwise 0 and no view. The first and last sections follow other rules and are left
            // out.
            if (section > 0 && section < 7) {
                const bool shown = c.rows[section] > 0;
                EXPECT_EQ(screen->heightForHeaderInSection(table, section), shown ? 40 : 0) << section;
                EXPECT_EQ(screen->viewForHeaderInSection(table, section) != nullptr, shown) << section;
            }
        }
        // Both directions are checked: the header is 31 high without a sentence, and any other
        // height with one.
        EXPECT_EQ(screen->heightForHeaderInSection(table, 0) == 31, c.header0Extra == 0);
        // A footer of 60 goes with a status that offers the doctor a button; 10 is just the gap.
        EXPECT_EQ(screen->heightForFooterInSection(table, 0), c.footer0);
        if (c.status == 2 || c.status == 14)
            settle(BaseViewController::kLoadingDismissDelayMs + 800); // the loading HUD and the pull header gone
        if (c.status == 2 && c.doctor)
            harness::screenshot(window, QStringLiteral("order_detail_doctor_status2"));
        if (c.status == 14)
            harness::screenshot(window, QStringLiteral("order_detail_manager_status14"));
        if (c.status == 22) {
            // No advice yet: one orange note, 50 points high.
            auto* advice = qobject_cast<AdviceCell*>(screen->cellForRowAtIndexPath(table, { 5, 0 }));
            ASSERT_NE(advice, nullptr);
            EXPECT_TRUE(advice->label->isVisibleTo(advice));
            EXPECT_EQ(advice->label->text(), "  该医生暂未添加任何医嘱。");
            EXPECT_EQ(screen->heightForRowAtIndexPath(table, { 5, 0 }), 50);
        }
        // The old detail is popped before the next round builds a new stack with its own root.
        nav->popToRootViewController(false);
        settle(600);
    }
}

TEST_F(OrderDetailTest, ConfirmingAskSendsOnlyOnOkThenLeaves)
{
    openDetail(true, appointmentOrder("A2", 2));
    server().on("/api/order/doctor/confirm", Answer::envelope(QJsonValue::Null));
    harness::tap(shown("确认"));
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(platform::AlertView::visibleAlerts().first()->message(), "确认订单吗？");
    answerAlert("取消");
    // Waiting for an idle server gives a wrongly sent request time to arrive before the count is
    // checked.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount("/api/order/doctor/confirm"), 0);

    // The same button works again after a cancel, so the first answer must not leave the screen
    // blocked.
    harness::tap(shown("确认"));
    answerAlert("确定");
    ASSERT_TRUE(waitForRequests("/api/order/doctor/confirm", 1));
    const RecordedRequest sent = lastRequest("/api/order/doctor/confirm");
    // The flag is sent as the text true. The order id comes from the opened detail and the token
    // from the test session.
    EXPECT_EQ(field(sent, "confirm"), "true");
    EXPECT_EQ(field(sent, "order_id"), "A2");
    EXPECT_EQ(field(sent, "access_token"), "token-1");
    ASSERT_TRUE(harness::waitUntil([&] { return shown("确认订单成功") != nullptr; }));
    // The screen stays for a moment so that the message can be read: 500 ms after the message is
    // found the detail is still on top, and after 600 more the root is.
    settle(500);
    EXPECT_EQ(top(), detail.data());
    settle(600);
    EXPECT_EQ(top(), root.data());
}

TEST_F(OrderDetailTest, FailedActionStays)
{
    openDetail(false, appointmentOrder("A3", 16));
    // The request itself is answered, but its envelope reports a failure with its own message. The
    // screen must show its general text and not that message.
    server().on("/api/order/accept-back-pay", Answer::envelope(QJsonValue::Null, 500, "状态不对"));
    harness::tap(shown("同意退款"));
    answerAlert("确定");
    ASSERT_TRUE(harness::waitUntil([&] { return shown("网络过慢，请稍候重试") != nullptr; }));
    EXPECT_EQ(shown("状态不对"), nullptr);
    // Longer than the 1100 ms within which a successful action leaves the screen, so a delayed
    // return would be noticed.
    settle(2000);
    EXPECT_EQ(top(), detail.data());
}

TEST_F(OrderDetailTest, ServiceConfirmationByRole)
{
    // At the same status the same button does different things: the doctor goes straight to the
    // advice editor, while the manager is asked to confirm first.
    openDetail(true, appointmentOrder("A4", 12));
    harness::tap(shown("确认已服务"));
    settle(600);
    auto* editor = qobject_cast<QRVMessageViewController*>(top());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->type(), QRVMessageViewController::Advice);
    EXPECT_NE(harness::findByText(editor, "医嘱"), nullptr);
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
    // Takes the editor and the first detail off the stack before the manager's order is opened in
    // a new one.
    nav->popToRootViewController(false);
    settle(600);

    openDetail(false, appointmentOrder("A5", 12));
    harness::tap(shown("确认已服务"));
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(platform::AlertView::visibleAlerts().first()->message(), "确认已服务该订单吗？");
    EXPECT_EQ(top(), detail.data());
}

TEST_F(OrderDetailTest, NewMessagesOfOtherOrdersAreNotShown)
{
    openDetail(true, appointmentOrder("A6", 14));
    // The one message that appointmentOrder puts into each order; the counts below build on it.
    ASSERT_EQ(detail->msgModelAry().size(), 1);
    // Hands a message to the app the way an arriving one is announced: parsed into its model and
    // posted as a notification, with no request involved.
    auto post = [](const QJsonObject& json) {
        Services::notifications().post(QString::fromLatin1(k_Notyfication_leaveMsg),
            QVariant::fromValue(BaseInfo::getIdentyInfoByJSONModel(json, RecordClass::of<MessageAdviceModel>())));
    };
    post(message("OTHER", 10, "别的订单"));
    EXPECT_EQ(detail->msgModelAry().size(), 1);
    // The message with the order's own id and the one with an empty id are both accepted, and the
    // foreign one is not, so the count goes from 1 to 3.
    post(message("A6", 10, "本订单的医嘱", {}, {}));
    post(message("", 10, "没有订单号"));
    ASSERT_EQ(detail->msgModelAry().size(), 3);
    EXPECT_EQ(detail->baseTable()->numberOfRowsInSection(7), 3);
}

TEST_F(OrderDetailTest, PicturesOpenAtTheTappedIndex)
{
    QStringList addresses;
    // A different colour for each picture makes it visible in the screenshot which one was opened.
    const QList<QRgb> colours { qRgb(230, 80, 60), qRgb(60, 160, 80), qRgb(60, 90, 200) };
    for (int i = 0; i < colours.size(); ++i) {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(colours[i]);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString path = QStringLiteral("/pictures/%1.png").arg(i);
        server().on(path, Answer::raw(png, "image/png"));
        addresses.push_back(server().baseUrl() + path);
    }
    QJsonObject order = appointmentOrder("A7", 14);
    // Replaces the default message, so the picture row is row 0 of section 7. The addresses travel
    // as one text joined by commas.
    order["common_message"] = QJsonArray { message("A7", 15, "看图", addresses.join(',')) };
    openDetail(false, order);
    auto* row = qobject_cast<MsgCell*>(detail->cellForRowAtIndexPath(detail->baseTable(), { 7, 0 }));
    ASSERT_NE(row, nullptr);
    // The index counts from zero, so 2 is the third picture and the counter reads 3 / 3.
    row->imgBtnAction(2);
    settle(1000);
    platform::PhotoBrowser* browser = MessageReadManager::defaultManager().photoBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->photoCount(), 3);
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_EQ(browser->counterLabel()->text(), "3 / 3");
    harness::screenshot(window, QStringLiteral("order_detail_photo_viewer"));
    // The browser's done button must announce that it closed; the observer turns that notification
    // into a flag.
    bool reset = false;
    Services::notifications().addObserver(QString::fromLatin1(K_Notyfication_resetTableheight), root,
        [&](const platform::Notification&) { reset = true; });
    harness::tap(browser->doneButton());
    settle(600);
    EXPECT_TRUE(reset);
    // The shared manager must let go of the browser, or a later test would find the old one.
    EXPECT_EQ(MessageReadManager::defaultManager().photoBrowser(), nullptr);
}

TEST_F(OrderDetailTest, AFailedServicePictureIsFetchedAgainAtTheNextAppearance)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(60, 160, 80));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString path = QStringLiteral("/service-pictures/a8.png");
    // The first answer is a failure, so nothing may be kept from it.
    server().on(path, Answer::raw("busy", "text/plain", 503));

    QJsonObject order = appointmentOrder("A8", 14);
    // Qt's JSON values are copies, so the changed appointment has to be written back level by
    // level: into the item, the array and then the order.
    QJsonArray items = order["order_item"].toArray();
    QJsonObject item = items[0].toObject();
    QJsonObject appointment = item["appointment"].toObject();
    appointment["images"] = server().baseUrl() + path;
    item["appointment"] = appointment;
    items[0] = item;
    order["order_item"] = items;
    openDetail(false, order);
    // Each appearance fetches the picture of the record then held (none at the first one).
    const auto appearAgain = [&] {
        nav->pushViewController(new BaseViewController, false);
        settle(600);
        nav->popViewController(false);
        settle(600);
    };

    appearAgain();
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(path).size() == 1; }));
    EXPECT_TRUE(waitForServerIdle());
    // Lets the finished reply be handled before the test claims that no picture was set; otherwise
    // the check could pass too early.
    harness::processEvents();
    EXPECT_FALSE(detail->image().has_value());

    server().on(path, Answer::raw(png, "image/png"));
    appearAgain();
    ASSERT_TRUE(harness::waitUntil([&] { return detail->image().has_value(); }));
    EXPECT_EQ(detail->image()->size(), QSize(60, 40));
    // One failed request and one good one: the failure was not remembered, and each of the two
    // appearances asked just once.
    EXPECT_EQ(server().requestsTo(path).size(), 2);
}

TEST_F(OrderDetailTest, CallOfferSanitisesTheNumber)
{
    QJsonObject order = appointmentOrder("A8", 2);
    QJsonObject user = order["user"].toObject();
    // Digits mixed with a dash, a space, a semicolon and a letter. Even after the dial button of
    // the alert is tapped, the test expects that opener has recorded nothing as opened.
    user["mobile"] = "139-1111 2222;x";
    order["user"] = user;
    openDetail(true, order);
    auto* head = qobject_cast<PreClinicCell*>(detail->cellForRowAtIndexPath(detail->baseTable(), { 0, 0 }));
    ASSERT_NE(head, nullptr);
    head->telBtnAction();
    answerAlert("拨打");
    EXPECT_TRUE(opener->opened.isEmpty());
}
