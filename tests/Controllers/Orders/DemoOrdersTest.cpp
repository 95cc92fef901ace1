/*
 * Runs the whole orders tab against a local demo service that answers on the fixture's test
 * server. Each test signs in through signInAs, which gets a real token from the service, builds
 * the main UI and leaves home, tabs and drawer pointing into it. The tests then drive those
 * screens by taps and direct calls, or send requests themselves, and compare the result with the
 * demo data. After a tab change, settledPage has to run before the page is read, because the list
 * arrives asynchronously.
 */
#include "OrdersFixture.h"

#include "App/ConsultationHooks.h"
#include "App/MainUI.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Consultation/CTRightTable.h"
#include "Controllers/Consultation/DoctorAdvisedVC.h"
#include "Controllers/Consultation/QRVInstructionsVc.h"
#include "Controllers/Consultation/QRVMedicineShopVc.h"
#include "Controllers/Orders/Detail/QRVChargedCell.h"
#include "Controllers/Orders/Detail/QRVCommentsCell.h"
#include "Controllers/Orders/Detail/VideoAudioOrderDetailVC.h"
#include "Controllers/Orders/List/QRVAudioVideoCell.h"
#include "Controllers/Orders/List/QRVOrderCell.h"
#include "Models/Orders/OrderListState.h"
#include "Network/BaseRequest.h"
#include "Platform/net/MultipartUploader.h"
#include "Platform/ui/DrawerController.h"
#include "standin/DemoService.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QNetworkReply>

namespace orderstest {
namespace {

// The orders tab against the local demo service, as a person sees it: the demo doctor's and the
// demo manager's clinics with orders in every tab, and a doctor who is only invited.
class DemoOrdersTest : public OrdersTest {
protected:
    // The base set-up runs first because the demo service is installed on the server that server()
    // returns.
    void SetUp() override
    {
        OrdersTest::SetUp();
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
    }

    // Signs in through the demo's password grant and shows the main UI on the orders tab.
    void signInAs(const QString& phone, bool doctor)
    {
        // The client secrets are read from the demo's own app_config fixture, so the grant uses
        // the values held in that fixture.
        const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
        const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
            RequestParams { { "grant_type", QVariant("password") },
                { "client_id", QVariant(doctor ? "qrv_doctor" : "qrv_manager") },
                { "client_secret",
                    QVariant(oauth.value(doctor ? "doctor_client_secret" : "manager_client_secret").toString()) },
                { "username", QVariant(phone) }, { "password", QVariant("demo1234") } });
        // A failed grant returns from this helper only, as ASSERT leaves just the current
        // function. The tests that use home therefore check it for null before they go on.
        ASSERT_TRUE(grant.answer);
        // signIn puts a session in place first; the token from the grant is stored after it, so
        // that this one is used for the requests that follow.
        signIn(doctor);
        set(SessionKeys::userToken, grant.answer->value("access_token").toString());
        // Only the manager gets a clinic preset here; it is the same clinic 301 that the doctor's
        // list request names in the detail path test.
        if (!doctor)
            set(SessionKeys::clinic_ID, "301");
        drawer = MainUI::build(doctor);
        show(drawer);
        // The controllers are unwrapped from the outside in: the drawer's centre is the tab bar,
        // tab 1 holds a navigation stack, and the orders screen is on top of that stack. The tab
        // must be selected before its stack is asked for.
        tabs = qobject_cast<BaseTabBarViewController*>(drawer->centerViewController());
        tabs->selectBtnIndex(1);
        auto* stack = qobject_cast<platform::NavigationController*>(tabs->selectedViewController());
        home = qobject_cast<OrderViewController*>(stack->topViewController());
        settle(600);
    }

    // Waits until the page of the selected tab shows the service's answer, then lets the HUDs and
    // animations end.
    PageNViewController* settledPage()
    {
        // page() is called again at each poll, since the selected tab may not have its page yet.
        // The result of the wait is not checked here, so a caller that uses the page asserts on
        // the returned pointer.
        harness::waitUntil([&] { return page() && page()->isRequestBack(); });
        harness::waitForServerIdle(server());
        settle(1500);
        return page();
    }

    // Created anew in each SetUp, so a test that moves an order or stores a message begins with a
    // new service object.
    std::unique_ptr<standin::DemoService> demo;
    platform::DrawerController* drawer = nullptr;
    BaseTabBarViewController* tabs = nullptr;
};

// Walks the four tabs of the demo doctor, then pages through the ended tab to its end, then checks
// which kinds of row the new orders use.
TEST_F(DemoOrdersTest, TheDemoDoctorsTabsHoldTheirOrders)
{
    signInAs("13800000001", true);
    ASSERT_TRUE(harness::waitUntil([&] { return home && home->hasTabs(); }));
    const char* names[] = { "new", "unpaid", "to_serve", "ended" };
    // Rows loaded after the first answer of each tab. The last number is one full page of ten, not
    // the total of the ended tab.
    const int counts[] = { 8, 3, 7, 10 };
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        home->slideView()->setSelectedIndex(tab);
        PageNViewController* shown = settledPage();
        ASSERT_TRUE(shown);
        // The size is read only after settledPage, otherwise it could still be the count from
        // before the answer.
        EXPECT_EQ(shown->dataList().size(), counts[tab]);
        // The placeholder must stay hidden as soon as a tab has orders.
        EXPECT_FALSE(shown->smileView()->isVisible());
        harness::screenshot(window, QStringLiteral("orders_doctor_tab_%1").arg(QString::fromLatin1(names[tab])));
    }
    // The ended tab holds 25 orders: three pages.
    PageNViewController* ended = page();
    // With ten orders to a page, 25 orders make 10 + 10 + 5, hence three pages.
    EXPECT_EQ(ended->pagecount(), 3);
    ASSERT_TRUE(ended->refreshFooter());
    // Each pull on the footer adds one page to the same list, so the size goes from 10 to 20 and
    // then to 25. Each wait must end before the next pull, or two loads could overlap.
    ended->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(harness::waitUntil([&] { return ended->dataList().size() == 20; }));
    ended->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(harness::waitUntil([&] { return ended->dataList().size() == 25; }));
    // Everything is loaded by now. The state is checked without a wait, so the footer has to
    // report the end by the time beginRefreshing returns.
    ended->refreshFooter()->beginRefreshing();
    EXPECT_EQ(ended->refreshFooter()->state(), platform::RefreshFooter::State::NoMoreData);

    // The rows of the new orders: each kind in its own row, the order without lines in an empty one.
    home->slideView()->setSelectedIndex(0);
    PageNViewController* fresh = settledPage();
    // Counts over visible cells only; each comparison adds 0 or 1. A call row that is visible both
    // before and after the scroll is counted twice, so the test asks for more than zero and not
    // for an exact number.
    int callRows = 0;
    int orderRows = 0;
    for (platform::TableViewCell* cell : fresh->baseTable()->visibleCells()) {
        callRows += qobject_cast<QRVAudioVideoCell*>(cell) != nullptr;
        orderRows += qobject_cast<QRVOrderCell*>(cell) != nullptr;
    }
    EXPECT_GT(orderRows, 0);
    // An index path is section first, then row, and each order is its own section. Section 3, row
    // 0 is therefore the fourth order, brought to the top so that rows further down become
    // visible.
    fresh->baseTable()->scrollToRowAtIndexPath({ 3, 0 }, platform::TableView::ScrollPosition::Top, false);
    settle(300);
    harness::screenshot(window, QStringLiteral("orders_doctor_tab_new_scrolled"));
    for (platform::TableViewCell* cell : fresh->baseTable()->visibleCells())
        callRows += qobject_cast<QRVAudioVideoCell*>(cell) != nullptr;
    // The sum covers both positions of the table, so it does not matter whether a call row shows
    // up before or after scrolling.
    EXPECT_GT(callRows, 0);
}

// Opens the doctor filter, picks one doctor and expects the list and the button title to follow.
// The numbers fit together: nine new orders in the clinic, eight in the demo doctor's own tab, one
// left after the filter.
TEST_F(DemoOrdersTest, TheDemoManagerFiltersByDoctor)
{
    signInAs("13800000002", false);
    ASSERT_TRUE(harness::waitUntil([&] { return home && home->hasTabs(); }));
    PageNViewController* shown = settledPage();
    ASSERT_TRUE(shown);
    // Both doctors' new orders of the clinic.
    EXPECT_EQ(shown->dataList().size(), 9);
    harness::screenshot(window, QStringLiteral("orders_manager_tab_new"));

    // The menu fills from an answer, so the test waits for its five entries before choosing one;
    // an earlier choice could point past the end of the list.
    harness::tap(home->rightButton());
    ASSERT_TRUE(harness::waitUntil(
        [&] { return home->adminListCtrl() && home->adminListCtrl()->arrayAdminList().size() == 5; }));
    settle(400);
    harness::screenshot(window, QStringLiteral("orders_manager_filter_open"));
    AdminListCtrl* menu = home->adminListCtrl();
    // Selects the third entry by calling the table delegate directly, which does not depend on
    // where the row is drawn.
    menu->didSelectRowAtIndexPath(menu->baseTableView(), { 0, 2 });
    settle(500);
    // page() is asked again at each poll, so the check follows the page now on screen even if the
    // filter should replace it.
    ASSERT_TRUE(harness::waitUntil([&] { return page()->dataList().size() == 1; }));
    settle(1500);
    // The button on the right doubles as the display of the filter: it takes the name of the
    // chosen doctor.
    EXPECT_EQ(qobject_cast<LayoutButton*>(home->rightButton())->title(), "陈静");
    harness::screenshot(window, QStringLiteral("orders_manager_filtered"));
}

TEST_F(DemoOrdersTest, AnInvitedDoctorSeesTheOfferToOpenAClinic)
{
    signInAs("13800000007", true);
    // This doctor has no tabs to wait for, so the visible scroll body is the sign that the screen
    // has decided what to show.
    ASSERT_TRUE(harness::waitUntil([&] { return home && home->scrollBody()->isVisible(); }));
    harness::waitForServerIdle(server());
    settle(1500);
    // Checked after the server is idle and the animations are over, so that tabs built by a late
    // answer would still be caught.
    EXPECT_FALSE(home->hasTabs());
    EXPECT_EQ(leftTitle(), "未绑定诊所");
    EXPECT_TRUE(leftHasDot());
    EXPECT_TRUE(home->createClincBtn()->isVisible());
    harness::screenshot(window, QStringLiteral("orders_doctor_invited_empty"));
}

// The detail's paths on the demo service: the actions move an order only from the states they
// belong to, a message is kept with the order, and an uploaded picture is served back.
TEST_F(DemoOrdersTest, TheDetailPathsMoveStoreAndServe)
{
    signInAs("13800000001", true);
    // The token that the grant stored is taken from the session, so the requests below act as the
    // same doctor as the UI.
    const QVariant token(stored(SessionKeys::userToken));
    // Puts the access token in front of the parameters of each request, so the calls below name
    // only what is special to them.
    const auto send = [&](const char* path, const RequestParams& params) {
        RequestParams withToken { { "access_token", token } };
        for (const RequestParams::Pair& pair : params.pairs())
            withToken.add(pair.first, pair.second);
        return harness::sendRequest(QString::fromLatin1(path), withToken);
    };
    const harness::RequestOutcome list = send("/api/order/doctor/list",
        { { "state", QVariant(1) }, { "page_index", QVariant(1) }, { "page_size", QVariant(10) },
            { "clinic_id", QVariant(301) } });
    ASSERT_TRUE(list.answer);
    QString id;
    // Looks for the first order whose first line has type 1 and status 2, the state the steps
    // below start from. The id stays empty if the first page has none, and the assertion after the
    // loop stops the test.
    for (const QJsonValue& o : list.answer->value("data").toObject().value("list").toArray()) {
        const QJsonObject item = o.toObject().value("order_item").toArray().first().toObject();
        if (item.value("type").toInt() == 1 && item.value("status").toInt() == 2) {
            id = o.toObject().value("id").toString();
            break;
        }
    }
    ASSERT_FALSE(id.isEmpty());
    // Asks the service for the order again instead of trusting the answer to an action, so the
    // steps check what was really stored. It captures id by reference and needs it to be set.
    const auto status = [&] {
        const harness::RequestOutcome d = send("/api/order/details", { { "order_id", QVariant(id) } });
        return d.answer->value("data")
            .toObject()
            .value("order_item")
            .toArray()
            .first()
            .toObject()
            .value("status")
            .toInt();
    };
    // The steps run in this order on one order, each starting where the last one ended: 2 stays 2
    // after the refused service confirmation, confirming gives 8, the refund refusal leaves 8,
    // cancelling gives 6, and a second cancel is refused at 6. Reordering the rows changes the
    // expected answers.
    const struct {
        const char* path;
        const char* confirm;
        int answer;
        int status;
    } steps[] = {
        { "/api/order/doctor/confirm-service", nullptr, 400, 2 },
        { "/api/order/doctor/confirm", "true", 200, 8 },
        { "/api/order/reject-back-pay", nullptr, 400, 8 },
        { "/api/order/cancel", nullptr, 200, 6 },
        { "/api/order/cancel", nullptr, 400, 6 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        RequestParams params { { "order_id", QVariant(id) } };
        // A null entry means the parameter is left out altogether, not sent empty.
        if (step.confirm)
            params.add("confirm", QVariant(step.confirm));
        const harness::RequestOutcome r = send(step.path, params);
        EXPECT_EQ(r.status, step.answer);
        // A refusal must also come with a message text; a missing one counts as empty and fails.
        if (step.answer != 200) {
            EXPECT_FALSE(r.msg.value_or(QString()).isEmpty());
        }
        // Checked after refusals too: a refused action must leave the status as it was.
        EXPECT_EQ(status(), step.status);
    }

    // An uploaded picture comes back from its address; the message keeps it.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(60, 90, 200));
    QByteArray jpeg;
    // The buffer writes straight into jpeg, so the array holds the encoded file once save has
    // returned.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 50);
    platform::MultipartUploader uploader(BaseRequest::shared().networkAccessManager());
    // Empty means no answer yet. The callback turns a failed upload into an empty object, so the
    // wait below ends in that case too and the check of the address reports the failure.
    std::optional<QJsonObject> uploaded;
    uploader.upload(QUrl(server().baseUrl() + "/api/image/upload"), { { "access_token", token.toString() } },
        { "image", "image", "image/jpeg", jpeg }, {},
        [&](int, const std::optional<QJsonObject>& answer, const auto&) { uploaded = answer.value_or(QJsonObject()); });
    ASSERT_TRUE(harness::waitUntil([&] { return uploaded.has_value(); }));
    const QString href = uploaded->value("data").toObject().value("image_href").toString();
    ASSERT_TRUE(href.startsWith("http://")) << QJsonDocument(*uploaded).toJson().toStdString();
    QNetworkReply* reply = BaseRequest::shared().networkAccessManager().get(QNetworkRequest(QUrl(href)));
    ASSERT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
    // Compares bytes, not pixels: the service has to hand back the file as it was sent, without
    // encoding it again.
    EXPECT_EQ(reply->readAll(), jpeg);
    reply->deleteLater();

    // The doctor's token is refused on the manager's message path, even for an order the doctor
    // can act on.
    EXPECT_EQ(send("/api/message/manager", { { "order_id", QVariant(id) }, { "content", QVariant("x") } }).status, 403);
    const harness::RequestOutcome sent = send("/api/message/doctor",
        { { "order_id", QVariant(id) }, { "content", QVariant("请带上化验单") }, { "advice", QVariant(0) },
            { "img_hrefs", QVariant(href) } });
    ASSERT_EQ(sent.status, 200);
    const harness::RequestOutcome d = send("/api/order/details", { { "order_id", QVariant(id) } });
    // The new message is expected at the end of the list. Type 10 is the one that the message row
    // labels as coming from a doctor.
    const QJsonObject last = d.answer->value("data").toObject().value("common_message").toArray().last().toObject();
    EXPECT_EQ(last.value("content").toString(), "请带上化验单");
    EXPECT_EQ(last.value("img_hrefs").toString(), href);
    EXPECT_EQ(last.value("type").toInt(), 10);
}

// The ended video consultation without advice gets it from "已结束": the advice, a medicine of the
// pharmacy, the submission, and the order shows them.
TEST_F(DemoOrdersTest, AnEndedVideoOrderGetsItsAdviceLater)
{
    // The hooks are installed before signInAs builds the main UI, so they are in place when the
    // consultation screens are opened.
    AppConsultationHooks::install();
    signInAs("13800000001", true);
    ASSERT_TRUE(harness::waitUntil([&] { return home && home->hasTabs(); }));
    home->slideView()->setSelectedIndex(3);
    PageNViewController* ended = settledPage();
    ASSERT_TRUE(ended);
    // Only the loaded first page is searched. If the order is not on it, row stays -1 and the
    // assertion below stops the test before an invalid section is used.
    int row = -1;
    for (int i = 0; i < ended->dataList().size(); ++i)
        if (ended->dataList()[i].id == "201603050028")
            row = i;
    ASSERT_GE(row, 0);
    ended->didSelectRowAtIndexPath(ended->baseTable(), { row, 0 });
    auto* stack = qobject_cast<platform::NavigationController*>(tabs->selectedViewController());
    // A QPointer turns null if the screen is deleted. The wait near the end relies on this when it
    // tests detail before calling it.
    QPointer<VideoAudioOrderDetailVC> detail = qobject_cast<VideoAudioOrderDetailVC*>(stack->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderType(), OrderListState::Ended);
    // The screen is on the stack before its data is there; orderItem gets its value with the
    // answer.
    ASSERT_TRUE(harness::waitUntil([&] { return detail->orderItem().has_value(); }));
    harness::waitForServerIdle(server());
    settle(1500);
    // The starting condition of the test: without it the advice button tapped next would not be
    // offered.
    ASSERT_TRUE(detail->needsAdvice());
    harness::screenshot(window, QStringLiteral("call_order_detail_demo_ended"));

    harness::tap(harness::findByText(window, "添加医嘱与建议用药"));
    settle(800);
    QRVInstructionsVc* advice = window->findChild<QRVInstructionsVc*>();
    ASSERT_TRUE(advice);
    // The token carries the order's id, which shows that the editor was opened for this
    // consultation and not for another one.
    EXPECT_EQ(advice->zoomModel()->request_token, "rq-201603050028");
    advice->textView()->setPlainText("多喝温水，注意休息");
    advice->nextBtnClick();
    settle(800);
    QRVMedicineShopVc* shop = window->findChild<QRVMedicineShopVc*>();
    ASSERT_TRUE(shop);
    // The shop loads its departments after it appears, so the column on the right may have no cell
    // to tap until then.
    ASSERT_TRUE(harness::waitUntil([&] { return !shop->dockArray().isEmpty(); }));
    settle(1000);
    EXPECT_EQ(server().requestsTo("/quordoc/medicine/type").last().field("tenant_id"), "600101");
    CTRightTable* column = shop->rightTableView();
    harness::tap(column->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_EQ(shop->goodsM()->size(), 1);
    // The name is copied now, because the shop may be gone when the detail's medicine row is
    // compared with it.
    const QString name = shop->goodsM()->first()->name;
    harness::tap(shop->nextBtn());
    settle(800);
    DoctorAdvisedVC* summary = window->findChild<DoctorAdvisedVC*>();
    ASSERT_TRUE(summary);
    harness::tap(summary->reviewBtn());
    // The request to the meeting end path marks the submission. Only after it has been answered
    // does it make sense to pass the summary's close delay.
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/quordoc/meeting/end").isEmpty(); }));
    harness::waitForServerIdle(server());
    // The summary closes itself after this delay; the settle that follows lets the closing
    // animations finish.
    advance(DoctorAdvisedVC::kCloseDelayMs);
    settle(1500);
    // The editor at the start of the chain must be gone as well, not only the summary on top.
    EXPECT_FALSE(window->findChild<QRVInstructionsVc*>());

    // The detail loaded the order again: the advice and the medicine stand, the button is gone.
    ASSERT_TRUE(harness::waitUntil([&] { return detail && !detail->needsAdvice(); }));
    harness::waitForServerIdle(server());
    settle(1500);
    EXPECT_EQ(detail->heightForFooterInSection(detail->tableView(), 0), 10);
    // The cells are requested from the detail itself, so the check works even when the sections
    // are not scrolled into view. Section 1 holds the advice and section 2 the medicine.
    auto* shown = qobject_cast<QRVCommentsCell*>(detail->cellForRowAtIndexPath(detail->tableView(), { 1, 0 }));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->chargedInfoLab->text(), "多喝温水，注意休息");
    auto* medicines = qobject_cast<QRVChargedCell*>(detail->cellForRowAtIndexPath(detail->tableView(), { 2, 0 }));
    ASSERT_TRUE(medicines);
    EXPECT_EQ(medicines->chargedInfoLab->text(), name);
    // The medicine was tapped once in the shop, so the order shows a quantity of one.
    EXPECT_EQ(medicines->drugLab->text(), "x1");
    harness::screenshot(window, QStringLiteral("call_order_detail_demo_advised"));
}

} // namespace
} // namespace orderstest
