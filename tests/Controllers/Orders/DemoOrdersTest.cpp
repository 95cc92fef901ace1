#include "OrdersFixture.h"

#include "App/MainUI.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Orders/List/QRVAudioVideoCell.h"
#include "Controllers/Orders/List/QRVOrderCell.h"
#include "Platform/ui/DrawerController.h"
#include "standin/DemoService.h"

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

} // namespace
} // namespace orderstest
