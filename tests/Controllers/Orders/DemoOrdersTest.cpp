#include "OrdersFixture.h"

#include "App/MainUI.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Orders/List/QRVAudioVideoCell.h"
#include "Controllers/Orders/List/QRVOrderCell.h"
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
    void SetUp() override
    {
        OrdersTest::SetUp();
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
    }

    // Signs in through the demo's password grant and shows the main UI on the orders tab.
    void signInAs(const QString& phone, bool doctor)
    {
        const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
        const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
            RequestParams { { "grant_type", QVariant("password") },
                { "client_id", QVariant(doctor ? "qrv_doctor" : "qrv_manager") },
                { "client_secret",
                    QVariant(oauth.value(doctor ? "doctor_client_secret" : "manager_client_secret").toString()) },
                { "username", QVariant(phone) }, { "password", QVariant("demo1234") } });
        ASSERT_TRUE(grant.answer);
        signIn(doctor);
        set(SessionKeys::userToken, grant.answer->value("access_token").toString());
        if (!doctor)
            set(SessionKeys::clinic_ID, "301");
        drawer = MainUI::build(doctor);
        show(drawer);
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
        harness::waitUntil([&] { return page() && page()->isRequestBack(); });
        harness::waitForServerIdle(server());
        settle(1500);
        return page();
    }

    std::unique_ptr<standin::DemoService> demo;
    platform::DrawerController* drawer = nullptr;
    BaseTabBarViewController* tabs = nullptr;
};

TEST_F(DemoOrdersTest, TheDemoDoctorsTabsHoldTheirOrders)
{
    signInAs("13800000001", true);
    ASSERT_TRUE(harness::waitUntil([&] { return home && home->hasTabs(); }));
    const char* names[] = { "new", "unpaid", "to_serve", "ended" };
    const int counts[] = { 8, 3, 7, 10 };
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        home->slideView()->setSelectedIndex(tab);
        PageNViewController* shown = settledPage();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->dataList().size(), counts[tab]);
        EXPECT_FALSE(shown->smileView()->isVisible());
        harness::screenshot(window, QStringLiteral("orders_doctor_tab_%1").arg(QString::fromLatin1(names[tab])));
    }
    // The ended tab holds 25 orders: three pages.
    PageNViewController* ended = page();
    EXPECT_EQ(ended->pagecount(), 3);
    ASSERT_TRUE(ended->refreshFooter());
    ended->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(harness::waitUntil([&] { return ended->dataList().size() == 20; }));
    ended->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(harness::waitUntil([&] { return ended->dataList().size() == 25; }));
    ended->refreshFooter()->beginRefreshing();
    EXPECT_EQ(ended->refreshFooter()->state(), platform::RefreshFooter::State::NoMoreData);

    // The rows of the new orders: each kind in its own row, the order without lines in an empty one.
    home->slideView()->setSelectedIndex(0);
    PageNViewController* fresh = settledPage();
    int callRows = 0;
    int orderRows = 0;
    for (platform::TableViewCell* cell : fresh->baseTable()->visibleCells()) {
        callRows += qobject_cast<QRVAudioVideoCell*>(cell) != nullptr;
        orderRows += qobject_cast<QRVOrderCell*>(cell) != nullptr;
    }
    EXPECT_GT(orderRows, 0);
    fresh->baseTable()->scrollToRowAtIndexPath({ 3, 0 }, platform::TableView::ScrollPosition::Top, false);
    settle(300);
    harness::screenshot(window, QStringLiteral("orders_doctor_tab_new_scrolled"));
    for (platform::TableViewCell* cell : fresh->baseTable()->visibleCells())
        callRows += qobject_cast<QRVAudioVideoCell*>(cell) != nullptr;
    EXPECT_GT(callRows, 0);
}

TEST_F(DemoOrdersTest, TheDemoManagerFiltersByDoctor)
{
    signInAs("13800000002", false);
    ASSERT_TRUE(harness::waitUntil([&] { return home && home->hasTabs(); }));
    PageNViewController* shown = settledPage();
    ASSERT_TRUE(shown);
    // Both doctors' new orders of the clinic.
    EXPECT_EQ(shown->dataList().size(), 9);
    harness::screenshot(window, QStringLiteral("orders_manager_tab_new"));

    harness::tap(home->rightButton());
    ASSERT_TRUE(harness::waitUntil(
        [&] { return home->adminListCtrl() && home->adminListCtrl()->arrayAdminList().size() == 5; }));
    settle(400);
    harness::screenshot(window, QStringLiteral("orders_manager_filter_open"));
    AdminListCtrl* menu = home->adminListCtrl();
    menu->didSelectRowAtIndexPath(menu->baseTableView(), { 0, 2 });
    settle(500);
    ASSERT_TRUE(harness::waitUntil([&] { return page()->dataList().size() == 1; }));
    settle(1500);
    EXPECT_EQ(qobject_cast<LayoutButton*>(home->rightButton())->title(), "陈静");
    harness::screenshot(window, QStringLiteral("orders_manager_filtered"));
}

TEST_F(DemoOrdersTest, AnInvitedDoctorSeesTheOfferToOpenAClinic)
{
    signInAs("13800000007", true);
    ASSERT_TRUE(harness::waitUntil([&] { return home && home->scrollBody()->isVisible(); }));
    harness::waitForServerIdle(server());
    settle(1500);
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
    const QVariant token(stored(SessionKeys::userToken));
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
    for (const QJsonValue& o : list.answer->value("data").toObject().value("list").toArray()) {
        const QJsonObject item = o.toObject().value("order_item").toArray().first().toObject();
        if (item.value("type").toInt() == 1 && item.value("status").toInt() == 2) {
            id = o.toObject().value("id").toString();
            break;
        }
    }
    ASSERT_FALSE(id.isEmpty());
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
        if (step.confirm)
            params.add("confirm", QVariant(step.confirm));
        const harness::RequestOutcome r = send(step.path, params);
        EXPECT_EQ(r.status, step.answer);
        if (step.answer != 200) {
            EXPECT_FALSE(r.msg.value_or(QString()).isEmpty());
        }
        EXPECT_EQ(status(), step.status);
    }

    // An uploaded picture comes back from its address; the message keeps it.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(60, 90, 200));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 50);
    platform::MultipartUploader uploader(BaseRequest::shared().networkAccessManager());
    std::optional<QJsonObject> uploaded;
    uploader.upload(QUrl(server().baseUrl() + "/api/image/upload"), { { "access_token", token.toString() } },
        { "image", "image", "image/jpeg", jpeg }, {},
        [&](int, const std::optional<QJsonObject>& answer, const auto&) { uploaded = answer.value_or(QJsonObject()); });
    ASSERT_TRUE(harness::waitUntil([&] { return uploaded.has_value(); }));
    const QString href = uploaded->value("data").toObject().value("image_href").toString();
    ASSERT_TRUE(href.startsWith("http://")) << QJsonDocument(*uploaded).toJson().toStdString();
    QNetworkReply* reply = BaseRequest::shared().networkAccessManager().get(QNetworkRequest(QUrl(href)));
    ASSERT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->readAll(), jpeg);
    reply->deleteLater();

    EXPECT_EQ(send("/api/message/manager", { { "order_id", QVariant(id) }, { "content", QVariant("x") } }).status, 403);
    const harness::RequestOutcome sent = send("/api/message/doctor",
        { { "order_id", QVariant(id) }, { "content", QVariant("请带上化验单") }, { "advice", QVariant(0) },
            { "img_hrefs", QVariant(href) } });
    ASSERT_EQ(sent.status, 200);
    const harness::RequestOutcome d = send("/api/order/details", { { "order_id", QVariant(id) } });
    const QJsonObject last = d.answer->value("data").toObject().value("common_message").toArray().last().toObject();
    EXPECT_EQ(last.value("content").toString(), "请带上化验单");
    EXPECT_EQ(last.value("img_hrefs").toString(), href);
    EXPECT_EQ(last.value("type").toInt(), 10);
}

} // namespace
} // namespace orderstest
