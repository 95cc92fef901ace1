/*
 * Signs in to the demo service, builds the main UI, picks a clinic in the left drawer and reads
 * the effect from the server's request log. signInAs() stores the session in the user defaults,
 * builds the UI from it, shows the orders tab and then the third tab, and leaves the drawer open,
 * with drawer, tabs and stack set for the test. Each test then takes its own list screen from the
 * top of the stack, clears the log, selects a clinic and polls askedFor() for the requests that
 * should follow. The log has to be cleared before the selection, or requests from earlier steps
 * could be taken for its result.
 */
#include "App/MainUI.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Clinic/ClinicCell.h"
#include "Controllers/Clinic/LeftViewController.h"
#include "Controllers/Clinic/ManagerLeftVC.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/BindingState.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/NavigationController.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QJsonObject>

namespace democlinicdrawerstest {
namespace {

using platform::Services;

// Both drawers against the local demo service: a choice reaches the tabs, and they ask the service
// for the chosen clinic's lists.
class DemoClinicDrawersTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
    }

    static void set(const char* key, const QVariant& value)
    {
        Services::defaults().setObject(QString::fromLatin1(key), value);
    }

    // Signs in through the demo's password grant and shows the main UI with the drawer open.
    void signInAs(const QString& phone, bool doctor, const QString& ownId)
    {
        // The client secret comes from the demo's own configuration fixture, so the grant matches
        // what the service expects without a second copy here.
        const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
        const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
            RequestParams { { "grant_type", QVariant("password") },
                { "client_id", QVariant(doctor ? "qrv_doctor" : "qrv_manager") },
                { "client_secret",
                    QVariant(oauth.value(doctor ? "doctor_client_secret" : "manager_client_secret").toString()) },
                { "username", QVariant(phone) }, { "password", QVariant("demo1234") } });
        ASSERT_TRUE(grant.answer);
        set(SessionKeys::personType, doctor ? "doctor" : "manager");
        set(doctor ? SessionKeys::doctorId : SessionKeys::managerId, ownId);
        set(SessionKeys::userToken, grant.answer->value("access_token").toString());
        // A manager starts out in clinic 301. For a doctor no clinic is stored here.
        if (!doctor)
            set(SessionKeys::clinic_ID, "301");
        drawer = MainUI::build(doctor);
        show(drawer);
        tabs = qobject_cast<BaseTabBarViewController*>(drawer->centerViewController());
        // The orders tab is seen once, so that its pages follow the choice from behind the third tab.
        tabs->selectBtnIndex(1);
        // Lets the requests of the orders tab finish while it is in front, before the third tab
        // takes its place.
        harness::waitForServerIdle(server());
        settle(600);
        tabs->selectBtnIndex(2);
        settle(600);
        drawer->openLeftDrawer(false);
        stack = qobject_cast<platform::NavigationController*>(drawer->leftDrawerViewController());
        harness::waitForServerIdle(server());
        settle(600);
    }

    // Whether a request to the path asked for the clinic since the log was cleared.
    bool askedFor(const char* path, const QString& clinicId)
    {
        // One match is enough; requests to the same path for another clinic don't count against
        // it.
        for (const auto& r : server().requestsTo(QString::fromLatin1(path)))
            if (r.field(QStringLiteral("clinic_id")) == clinicId)
                return true;
        return false;
    }

    std::unique_ptr<standin::DemoService> demo;
    // These three are null until signInAs() has built the UI.
    platform::DrawerController* drawer = nullptr;
    BaseTabBarViewController* tabs = nullptr;
    platform::NavigationController* stack = nullptr;
};

// Covers two steps that must come in this order: the invitation is accepted and becomes bound, and
// only then is its clinic selected.
TEST_F(DemoClinicDrawersTest, TheDemoDoctorJoinsWangjingAndSwitchesToIt)
{
    signInAs("13800000001", true, "101");
    auto* left = qobject_cast<LeftViewController*>(stack->topViewController());
    ASSERT_TRUE(left);
    ASSERT_TRUE(harness::waitUntil([&] { return left->dataList().size() == 2; }));
    // Finds the clinic by name each time, so the test doesn't depend on the list keeping its order
    // once the invitation is accepted. Gives -1 when the name isn't in the list.
    const auto invitation = [&] {
        for (int i = 0; i < left->dataList().size(); ++i)
            if (left->dataList()[i].clinic.name == QStringLiteral("望京医院互联网门诊"))
                return i;
        return -1;
    };
    const int row = invitation();
    ASSERT_GE(row, 0);
    EXPECT_EQ(left->dataList()[row].state, BindingState::Invited);
    // The clinic's index is the first part of the index path, with 0 as the second. Scrolling it
    // to the top brings the invitation into the picture and its button within reach of the tap.
    left->baseTable()->scrollToRowAtIndexPath({ row, 0 }, platform::TableView::ScrollPosition::Top, false);
    settle(100);
    harness::screenshot(window, QStringLiteral("clinic_drawer_demo_invitation"));
    auto* cell = qobject_cast<ClinicCell*>(left->baseTable()->cellForRowAtIndexPath({ row, 0 }));
    ASSERT_TRUE(cell);
    harness::tap(cell->acceptBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return left->dataList()[invitation()].state == BindingState::Bound; }));
    harness::waitForServerIdle(server());
    settle(1600);

    // Cleared only after the acceptance has settled, so that requests it caused aren't counted as
    // requests of the switch.
    server().clearLog();
    // Calls the selection handler directly instead of tapping the cell. The accepted clinic has id
    // 302, which the requests below must carry.
    left->didSelectRowAtIndexPath(left->baseTable(), { invitation(), 0 });
    ASSERT_TRUE(harness::waitUntil([&] { return askedFor("/api/doctor/service/list", "302"); }));
    // The order list belongs to the tab that signInAs() showed once and then left, so this checks
    // that a page out of sight follows the choice too.
    EXPECT_TRUE(harness::waitUntil([&] { return askedFor("/api/order/doctor/list", "302"); }));
    settle(1000);
    EXPECT_FALSE(drawer->isLeftDrawerOpen());
    harness::screenshot(window, QStringLiteral("clinic_drawer_demo_doctor_switched"));
}

TEST_F(DemoClinicDrawersTest, TheDemoManagerSwitchesBetweenHisClinics)
{
    signInAs("13800000002", false, "201");
    auto* left = qobject_cast<ManagerLeftVC*>(stack->topViewController());
    ASSERT_TRUE(left);
    ASSERT_TRUE(harness::waitUntil([&] { return left->dataList().size() == 2; }));
    harness::screenshot(window, QStringLiteral("clinic_drawer_demo_manager"));
    // Sign-in leaves the manager in 301, so the rounds go to 302 first and then back to 301. That
    // makes each round a real change of clinic.
    for (const auto& [section, id] : { std::pair { 1, "302" }, std::pair { 0, "301" } }) {
        SCOPED_TRACE(id);
        // Makes sure the section holds the expected clinic before it is selected; otherwise a
        // different list order would show up as missing requests.
        ASSERT_EQ(QString::number(left->dataList()[section].id), QLatin1String(id));
        // Each round begins with an open drawer, whatever the choice before it left behind.
        drawer->openLeftDrawer(false);
        settle(600);
        server().clearLog();
        left->didSelectRowAtIndexPath(left->baseTable(), { section, 0 });
        // Read without waiting: the new id must be in the defaults by the time the selection
        // handler returns. The requests below come later and are polled for.
        EXPECT_EQ(Services::defaults().stringForKey(QString::fromLatin1(SessionKeys::clinic_ID)), QLatin1String(id));
        EXPECT_TRUE(harness::waitUntil([&] { return askedFor("/api/manager/login-log", QLatin1String(id)); }));
        EXPECT_TRUE(harness::waitUntil([&] { return askedFor("/api/clinic/info", QLatin1String(id)); }));
        EXPECT_TRUE(harness::waitUntil([&] { return askedFor("/api/order/clinic/clinic-list", QLatin1String(id)); }));
        // Lets this round's requests finish, so that none of them lands in the log after the next
        // round has cleared it.
        harness::waitForServerIdle(server());
        settle(1000);
    }
    harness::screenshot(window, QStringLiteral("clinic_drawer_demo_manager_switched"));
}

} // namespace
} // namespace democlinicdrawerstest
