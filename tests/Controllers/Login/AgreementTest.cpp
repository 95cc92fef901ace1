/*
 * Drives the agreement screen with taps and a few direct calls, and checks what it sends, stores
 * and shows for each status value. The demo service stands behind the server before the app
 * launches, and single tests put their own answer over one of its paths when they need a refusal.
 * A test reaches the screen by logging in when account data matters, or pushes a new one on a
 * stack when only the screen's own behaviour does. waitUntil waits for a condition, while settle
 * lets a given number of milliseconds pass, so delays can be checked to the millisecond. Loops
 * rebuild the log-in root before each case.
 */
#include "LoginFixture.h"
#include "tests/Controllers/Login/ChatTabRequests.h"

#include "Controllers/Utils/Screens/WebViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/TabBarController.h"

namespace logintest {
namespace {

// QImage equality compares size and pixels, so a picture loaded twice under the same name still
// counts as equal.
bool showsImage(platform::Button* button, const char* name)
{
    return button->backgroundImage().toImage() == platform::imageNamed(QString::fromLatin1(name)).toImage();
}

// The agreement screen: what it shows for each status, role creation against the demo service, the
// roots it rebuilds, and a logged-in doctor creating his own clinic.
class AgreementTest : public LoginTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the demo service is chosen before launch() so that
        // the app's first requests already find it.
        LoginTest::SetUp();
        useDemoService();
        launch();
    }

    // Null whenever another kind of screen is on top, so tests use it to fetch the screen, to wait
    // for its arrival and to check that it stayed.
    AgreementVC* agreement() const { return qobject_cast<AgreementVC*>(top()); }

    // Logs in on the doctor's or the manager's screen and waits for the agreement screen.
    AgreementVC* reachAgreement(bool fromManager, const QString& phone)
    {
        // The cast gives the conditional one type, LoginScreen*, to which doctorLogin()'s result
        // converts. Failure goes back as null because gtest's ASSERT macros work only in functions
        // returning void; each caller asserts on the pointer instead.
        LoginScreen* screen = fromManager ? static_cast<LoginScreen*>(openManagerLogin()) : doctorLogin();
        if (!screen)
            return nullptr;
        logIn(screen, phone);
        if (!harness::waitUntil([&] { return agreement() != nullptr; }))
            return nullptr;
        settle(2000);
        // Read again after the pause, so a screen that has gone in the meantime comes back as null
        // and not as a stale pointer.
        return agreement();
    }

    // The navigation stack of the main UI's selected tab.
    platform::NavigationController* selectedTab() const
    {
        // Goes from the drawer to its tab bar to the selected tab's stack. qobject_cast gives null
        // for a null or differently typed object, so under the log-in root the result is simply
        // null.
        auto* drawer = qobject_cast<platform::DrawerController*>(root());
        auto* tabs = drawer ? qobject_cast<platform::TabBarController*>(drawer->centerViewController()) : nullptr;
        return tabs ? qobject_cast<platform::NavigationController*>(tabs->selectedViewController()) : nullptr;
    }
};

TEST_F(AgreementTest, RoleCreationForEachStatusEntersThatRolesMainUI)
{
    const struct {
        bool fromManager;
        const char* phone;
        int status;
        const char* path;
        QString realname; // a null text: none sent
        const char* main;
        const char* personType;
    } cases[] = {
        { false, "13800000009", 0, "/api/doctor/create", QString(), "doctor-main", "doctor" },
        { false, "13800000002", 15, "/api/doctor/create", "王芳", "doctor-main", "doctor" },
        { true, "13800000009", 5, "/api/clinic/create", QString(), "manager-main", "manager" },
        { true, "13800000001", 10, "/api/clinic/create", "李明", "manager-main", "manager" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phone << " " << c.status);
        // 13800000009 occurs twice, as a doctor with status 0 and as a manager with status 5. A
        // new service for each case keeps the doctor created in the first from being there in the
        // third.
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
        AppDelegate::shared().setLoginRootView();
        // Emptied so that the single call expected below belongs to this case's creation.
        kits().messaging->loginCalls.clear();
        AgreementVC* screen = reachAgreement(c.fromManager, c.phone);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->status(), c.status);
        harness::screenshot(window(), QStringLiteral("agreement_%1").arg(c.status));
        // Cleared after the screen is reached, so at(0) below is the request sent by the submit
        // tap and nothing from the log-in.
        server().clearLog();

        harness::tap(screen->submitBtn());
        ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == c.main; }));
        const standin::RecordedRequest create = server().requestsTo(c.path).at(0);
        // A null text means the key itself must be missing, as for 13800000009; 13800000002 must
        // send 王芳. The next check holds for a missing field too, since Qt treats null and empty
        // strings as equal, which is why presence is checked separately.
        EXPECT_EQ(create.has("realname"), !c.realname.isNull());
        EXPECT_EQ(create.field("realname"), c.realname);
        EXPECT_EQ(defaults().stringForKey("personType"), c.personType);
        EXPECT_EQ(defaults().stringForKey("name"), c.phone);
        // The password is kept in the keychain, and the file behind the defaults must not hold it
        // as plain text.
        EXPECT_EQ(keychain("psw"), "demo1234");
        EXPECT_FALSE(defaultsFileText().contains("demo1234"));
        ASSERT_EQ(kits().messaging->loginCalls.size(), 1);
        // QLatin1String makes this a comparison of text; two plain const char pointers would be
        // compared by address.
        if (c.main == QLatin1String("doctor-main")) {
            ASSERT_TRUE(AccountTool::doctorInfo());
            EXPECT_EQ(AccountTool::doctorInfo()->mobile, c.phone);
            EXPECT_EQ(defaults().stringForKey("doctorId"), QString::number(AccountTool::doctorInfo()->id));
        } else {
            // The new clinic becomes the current one, and its log-in is recorded.
            ASSERT_TRUE(waitForRequest("/api/manager/login-log"));
            ASSERT_TRUE(AccountTool::managerInfo());
            EXPECT_EQ(AccountTool::managerInfo()->mobile, c.phone);
            // Both manager cases expect the same id, 304, because each creates its clinic on a
            // newly made service.
            EXPECT_EQ(server().requestsTo("/api/manager/login-log").at(0).field("clinic_id"), "304");
            EXPECT_EQ(defaults().stringForKey("clinic_ID"), "304");
        }
        EXPECT_EQ(Services::notifications().postCount(k_Notyfication_bandingSuccess), 0);
    }
    settle(1000);
    harness::screenshot(window(), QStringLiteral("agreement_after_creation"));
}

// Whichever log-in led to the agreement screen, going back gives the same two-screen stack: the
// doctor's log-in below and the manager's on top.
TEST_F(AgreementTest, BackRebuildsTheManagerLogInOverTheDoctorLogIn)
{
    for (const bool fromManager : { false, true }) {
        SCOPED_TRACE(fromManager ? "manager" : "doctor");
        AppDelegate::shared().setLoginRootView();
        AgreementVC* screen = reachAgreement(fromManager, "13800000009");
        ASSERT_TRUE(screen);
        harness::tap(findByAccessibleName(screen->navigationController(), QStringLiteral("返回")));
        ASSERT_TRUE(loginStack());
        const QList<platform::ViewController*> stack = loginStack()->viewControllers();
        // An ASSERT, since the two index accesses that follow need both entries.
        ASSERT_EQ(stack.size(), 2);
        EXPECT_TRUE(qobject_cast<KDWLoginVC*>(stack[0]));
        EXPECT_TRUE(qobject_cast<KDWMangerLoginVC*>(stack[1]));
        // The token from the log-in outlives the way back, but personType is absent because no
        // role was created.
        EXPECT_TRUE(defaults().contains("userToken"));
        EXPECT_FALSE(defaults().contains("personType"));
    }
}

TEST_F(AgreementTest, TickEnablesTheSubmitButtonAndEveryScreenStartsTicked)
{
    AgreementVC* screen = reachAgreement(false, "13800000009");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isAgreed());
    EXPECT_TRUE(showsImage(screen->markBtn(), "checked"));
    harness::tap(screen->markBtn());
    EXPECT_FALSE(screen->submitBtn()->isEnabled());
    EXPECT_TRUE(showsImage(screen->markBtn(), "check"));
    harness::screenshot(window(), QStringLiteral("agreement_unticked"));
    // This tap meets a disabled button. That it sent nothing is checked at the end of the test,
    // through the empty list of creation requests.
    harness::tap(screen->submitBtn());
    harness::tap(screen->markBtn());
    EXPECT_TRUE(screen->submitBtn()->isEnabled());
    EXPECT_TRUE(showsImage(screen->markBtn(), "checked"));
    // Leaves the first screen unticked, so the ticked state of the new one shows that the tick
    // belongs to each screen and is not carried over.
    harness::tap(screen->markBtn());

    auto* fresh = new AgreementVC;
    fresh->setStatus(AgreementStatusNewDoctor);
    loginStack()->pushViewController(fresh, false);
    EXPECT_TRUE(fresh->isAgreed());
    EXPECT_TRUE(fresh->submitBtn()->isEnabled());
    EXPECT_TRUE(showsImage(fresh->markBtn(), "checked"));
    // Waiting for the server to go idle comes first; otherwise a request still on its way would be
    // missed by the check for none.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/doctor/create").isEmpty());
}

// Statuses 0 and 15 share the doctor's texts, 5 and 10 the clinic's. Status 3 stands for a value
// the screen has no texts for: its labels stay empty and submitting sends nothing, yet the link
// still opens the clinic agreement.
TEST_F(AgreementTest, TextsAndAgreementPageFollowTheStatus)
{
    const struct {
        int status;
        const char* description;
        const char* link;
        const char* submit;
        const char* page;
    } cases[] = {
        { 0, "尚未成为ziz认证医生", "医师协议", "立即成为ziz医生", "/help/doctor-agreement" },
        { 15, "尚未成为ziz认证医生", "医师协议", "立即成为ziz医生", "/help/doctor-agreement" },
        { 5, "尚未创建ziz云诊所", "云诊所协议", "立即创建云诊所", "/help/broker-agreement" },
        { 10, "尚未创建ziz云诊所", "云诊所协议", "立即创建云诊所", "/help/broker-agreement" },
        { 3, "", "", "", "/help/broker-agreement" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        AppDelegate::shared().setLoginRootView();
        auto* screen = new AgreementVC;
        screen->setStatus(c.status);
        loginStack()->pushViewController(screen, false);
        // Emptiness is compared on its own because contains() is true for an empty text, so the
        // next line alone would accept any description for status 3.
        EXPECT_EQ(screen->desLabel()->text().isEmpty(), *c.description == 0);
        EXPECT_TRUE(screen->desLabel()->text().contains(QString::fromUtf8(c.description)));
        // The description is as high as its text needs.
        if (*c.description) {
            EXPECT_GE(screen->desLabel()->height(), screen->desLabel()->heightForWidth(screen->desLabel()->width()));
        }
        EXPECT_EQ(screen->protocolBtn()->title(), QString::fromUtf8(c.link));
        EXPECT_EQ(screen->submitBtn()->title(), QString::fromUtf8(c.submit));
        // QRect::bottom() is one less than top plus height, hence the 1; the gap is 70. A label at
        // y 100 with height 40 has bottom 139, which puts the button at 210.
        EXPECT_EQ(screen->submitBtn()->y(), screen->desLabel()->geometry().bottom() + 1 + 70);

        harness::tap(screen->protocolBtn());
        auto* page = qobject_cast<WebViewController*>(top());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), *c.link ? QString::fromUtf8(c.link) : QStringLiteral("云诊所协议"));
        EXPECT_EQ(page->webUrlString(), server().baseUrl() + c.page);
        loginStack()->popViewController(false);

        screen->btnClick();
        if (c.status == 3) {
            EXPECT_TRUE(waitForServerIdle());
            EXPECT_TRUE(server().requestsTo("/api/doctor/create").isEmpty());
            EXPECT_TRUE(server().requestsTo("/api/clinic/create").isEmpty());
        } else {
            EXPECT_TRUE(waitForRequest(c.status == 0 || c.status == 15 ? "/api/doctor/create" : "/api/clinic/create"));
        }
        // Without this, status 15 would be satisfied by the /api/doctor/create request that status
        // 0 left in the log.
        server().clearLog();
        settle(2000);
    }
}

// The tab bar comes back when the agreement screen leaves its stack, not while its own agreement page
// lies over it: a pushed page has no tab bar under it.
TEST_F(AgreementTest, TheTabBarStaysAwayWhileTheAgreementPageCoversTheScreen)
{
    QStringList heard;
    QObject owner;
    for (const char* name : { "hidetabbar", "showtabbar" })
        Services::notifications().addObserver(QString::fromLatin1(name), &owner,
            [&heard, name](const platform::Notification&) { heard << QString::fromLatin1(name); });
    auto* screen = new AgreementVC;
    screen->setStatus(10);
    loginStack()->pushViewController(screen, false);
    settle(400);
    // Drops what the push itself announced, so the checks below see only what opening the
    // agreement page causes.
    heard.clear();
    harness::tap(screen->protocolBtn());
    settle(400);
    ASSERT_TRUE(qobject_cast<WebViewController*>(top()));
    EXPECT_FALSE(heard.contains(QStringLiteral("showtabbar")));
    // With nothing heard the index is -1, for which value() returns an empty string, so the check
    // fails without an invalid access.
    EXPECT_EQ(heard.value(heard.size() - 1), QStringLiteral("hidetabbar"));
    loginStack()->popViewController(false);
    settle(400);
    heard.clear();
    // This pop, unlike the one before it, takes the agreement screen itself off the stack.
    loginStack()->popViewController(false);
    settle(400);
    EXPECT_TRUE(heard.contains(QStringLiteral("showtabbar")));
}

// Two failures in a row on one screen: first the creation is refused, then it succeeds but reading
// the new doctor's record fails. Either way the same screen object must stay on top.
TEST_F(AgreementTest, CreationRefusedOrItsRecordRefusedLeavesTheScreenInPlace)
{
    AgreementVC* screen = reachAgreement(false, "13800000009");
    ASSERT_TRUE(screen);
    server().on("/api/doctor/create", Answer::envelope(QJsonValue::Undefined, 400, "该手机号已被占用"));
    harness::tap(screen->submitBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains("该手机号已被占用"); }));
    EXPECT_EQ(agreement(), screen);
    EXPECT_FALSE(defaults().contains("personType"));
    settle(2000);

    // Created, but the new doctor's record does not come: no main UI, no messaging log-in.
    server().on("/api/doctor/create", Answer::envelope(QJsonValue::Undefined));
    server().on("/api/doctor/info", Answer::envelope(QJsonValue::Undefined, 500));
    harness::tap(screen->submitBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains("网络过慢，请稍候重试"); }));
    // Gives a late change of root or messaging log-in time to happen before the checks that there
    // was none.
    settle(1000);
    EXPECT_EQ(agreement(), screen);
    EXPECT_TRUE(mainUI().isEmpty());
    EXPECT_TRUE(kits().messaging->loginCalls.isEmpty());
}

TEST_F(AgreementTest, LoggedInDoctorCreatesHisOwnClinic)
{
    logIn(doctorLogin(), "13800000001");
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "doctor-main"; }));
    // Waiting for this late request of the log-in keeps it out of the exact path list compared
    // further down.
    ASSERT_TRUE(waitForRequest("/api/user/set-device-id"));
    settle(1000);
    platform::ViewController* oldRoot = root();
    const QString token = defaults().stringForKey("userToken");

    // Back while binding returns to the opener a second later.
    auto open = [&] {
        // The name comes from the current doctor's record, which is where the 李明 expected in the
        // request originates.
        auto* screen = new AgreementVC;
        screen->setStatus(AgreementStatusDoctorCreatesClinic);
        screen->setIsFrombanding(true);
        screen->setRealName(AccountTool::doctorInfo()->realname);
        selectedTab()->pushViewController(screen, false);
        return screen;
    };
    AgreementVC* screen = open();
    harness::tap(findByAccessibleName(screen->navigationController(), QStringLiteral("返回")));
    // 999 ms and then 1 ms bracket the one-second delay: the screen is still there just before it
    // ends. The further 400 ms let the transition finish.
    settle(999);
    EXPECT_EQ(selectedTab()->topViewController(), screen);
    settle(1);
    settle(400);
    EXPECT_EQ(selectedTab()->count(), 1);
    EXPECT_EQ(root(), oldRoot);

    screen = open();
    server().clearLog();
    kits().messaging->loginCalls.clear();
    harness::tap(screen->submitBtn());
    // The main UI was already "doctor-main", so its name alone would match at once; the changed
    // root shows that it was rebuilt.
    ASSERT_TRUE(harness::waitUntil([&] { return root() != oldRoot && mainUI() == "doctor-main"; }));
    EXPECT_TRUE(waitForServerIdle());
    // The whole list is compared, so a second log-in would fail the test. The token below must
    // likewise be the one from the first log-in.
    EXPECT_EQ(logintest::withoutChatTab(server().paths()), QStringList({ "/api/clinic/create", "/api/doctor/info" }));
    EXPECT_EQ(server().requestsTo("/api/clinic/create").at(0).field("realname"), "李明");
    EXPECT_EQ(server().requestsTo("/api/clinic/create").at(0).field("access_token"), token);
    EXPECT_EQ(defaults().stringForKey("personType"), "doctor");
    EXPECT_EQ(defaults().stringForKey("name"), "13800000001");
    EXPECT_EQ(keychain("psw"), "demo1234");
    EXPECT_EQ(kits().messaging->loginCalls.size(), 1);

    const QString welcome = QString::fromLatin1(k_Notyfication_bandingSuccess);
    // The notification is due 2000 ms after the rebuild: none at 1999, one at 2000, and still one
    // 5000 ms later, so it does not repeat.
    settle(1999);
    EXPECT_EQ(Services::notifications().postCount(welcome), 0);
    settle(1);
    EXPECT_EQ(Services::notifications().postCount(welcome), 1);
    settle(5000);
    EXPECT_EQ(Services::notifications().postCount(welcome), 1);
}

} // namespace
} // namespace logintest
