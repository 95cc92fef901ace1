/*
 * Runs the app against the demo service to check switching one phone between its doctor and
 * manager roles, and logging out. A test signs in, opens the profile tab, confirms an alert and
 * then waits for the main UI, the HUD or the login screens to change. The switch is a chain of
 * requests from the grant to the login log, and a failure in the parts tested must leave the
 * stored session and the visible tab as they were. Tests that read the request log wait for the
 * server to go idle before clearing it, so that sign-in traffic does not mix with the switch.
 */
#include "../Login/LoginFixture.h"

#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Profile/KDWHelpToSetUpVC.h"
#include "Controllers/Profile/ProfileViewController.h"
#include "Controllers/Utils/Dialogs/QRVHud.h"
#include "Network/BaseRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"

namespace accountswitchtest {
namespace {

using logintest::Answer;
using logintest::Services;

constexpr auto kBothRoles = "13800000004";

// Notes the HUD's text each time it appears.
class HudAppearance final : public QObject {
public:
    // The list is held by reference and must outlive this object. Qt drops the event filter by
    // itself when the object is destroyed.
    HudAppearance(QRVHud* hud, QStringList& texts)
        : m_hud(hud)
        , m_texts(texts)
    {
        hud->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_hud && event->type() == QEvent::Show)
            m_texts << m_hud->labelText();
        // Returning false lets the event continue to the HUD, so watching does not change how it
        // behaves.
        return false;
    }

private:
    QPointer<QRVHud> m_hud;
    QStringList& m_texts;
};

// The app signed in on the demo service as the phone that holds both roles, on its profile tab.
class AccountSwitchTest : public logintest::LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // The service is chosen before launch() so that the app already talks to it when it
        // starts.
        useDemoService();
        launch();
    }

    void signInAndOpenProfile(const QString& phone = QString::fromLatin1(kBothRoles))
    {
        logIn(doctorLogin(), phone);
        // A failed assertion leaves only this helper, and the calling test goes on. Callers
        // therefore check the profile or the button again before using it.
        ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == QLatin1String("doctor-main"); }, 10000));
        openProfile();
    }
    // Returns null when the main UI is not a drawer around a tab bar, for instance while the login
    // screens are shown.
    ProfileViewController* openProfile()
    {
        auto* drawer = qobject_cast<platform::DrawerController*>(root());
        auto* tabs = drawer ? qobject_cast<BaseTabBarViewController*>(drawer->centerViewController()) : nullptr;
        if (!tabs)
            return nullptr;
        tabs->selectBtnIndex(3);
        settle(400);
        return profile();
    }
    // Searches for the visible tab, because after a switch the window may still hold a hidden one
    // from the former UI.
    ProfileViewController* profile() const
    {
        const QList<ProfileViewController*> tabs = window()->findChildren<ProfileViewController*>();
        for (ProfileViewController* tab : tabs)
            if (tab->isVisible())
                return tab;
        return nullptr;
    }
    bool switchButtonShown()
    {
        ProfileViewController* tab = profile();
        return tab && tab->changeLogin() && tab->changeLogin()->isVisible();
    }
    // Taps the switch button and "确定" in its confirmation.
    void confirmSwitch()
    {
        // The button depends on the server's word about the phone's roles, so it can appear some
        // time after the tab does.
        ASSERT_TRUE(harness::waitUntil([&] { return switchButtonShown(); }));
        harness::tap(profile()->changeLogin());
        settle(300);
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        ASSERT_FALSE(alerts.isEmpty());
        // The question is built from the button's own title, so the same check serves both
        // directions of the switch.
        EXPECT_EQ(alerts.last()->message(), QStringLiteral("确定要%1吗?").arg(profile()->changeLogin()->title()));
        harness::tap(alerts.last()->buttonAtIndex(1));
        settle(300);
    }
    static QString hudText()
    {
        QRVHud* hud = QRVHud::sharedQRVHud();
        return hud && hud->isShowing() ? hud->labelText() : QString();
    }
    QStringList pathsSinceClear()
    {
        QStringList paths;
        for (const standin::RecordedRequest& r : server().log())
            paths << r.path;
        return paths;
    }
    void failSwitch(const char* path, const Answer& answer, bool lostNetwork);
    // Snapshot of the stored values that identify the signed-in user. Comparing two of them shows
    // whether a failed switch left anything behind, a changed token time included.
    QHash<QString, QVariant> session()
    {
        QHash<QString, QVariant> values;
        for (const char* k : { SessionKeys::userToken, SessionKeys::userTokenTime, SessionKeys::personType,
                 SessionKeys::managerId, SessionKeys::managerInfo, SessionKeys::clinic_ID })
            values.insert(QString::fromLatin1(k), defaults().objectForKey(QString::fromLatin1(k)));
        return values;
    }
};

// Goes to the manager and back, checking the order of the requests, the client id of each grant,
// the stored role and the HUD's texts.
TEST_F(AccountSwitchTest, SwitchesToTheManagerAndBack)
{
    signInAndOpenProfile();
    ASSERT_TRUE(harness::waitUntil([&] { return switchButtonShown(); }));
    EXPECT_EQ(profile()->changeLogin()->title(), QString::fromUtf8(ProfileViewController::kToManagerTitle));
    harness::screenshot(window(), "profile-switch-button");
    // Requests still running from the sign-in would otherwise land in the cleared log and disturb
    // the order checked below.
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    server().clearLog();
    // A quick service can finish the switch before the first look, so the HUD's text is taken at the
    // moment it appears.
    QStringList appeared;
    HudAppearance spy(QRVHud::sharedQRVHud(), appeared);

    confirmSwitch();
    ASSERT_FALSE(appeared.isEmpty());
    EXPECT_EQ(appeared.first(), QString::fromUtf8(ProfileViewController::kSwitchingText));
    harness::screenshot(window(), "profile-switching");
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == QLatin1String("manager-main"); }, 10000));
    EXPECT_EQ(hudText(), QString::fromUtf8(ProfileViewController::kSwitchedText));
    EXPECT_EQ(defaults().stringForKey("personType"), QStringLiteral("manager"));
    EXPECT_EQ(defaults().stringForKey("clinic_ID"), QStringLiteral("300"));
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    const QStringList order = pathsSinceClear();
    // Gives the position of the first request to a path, so the comparisons state that the grant
    // comes before the device id, then the manager's record, the clinic list and the login log.
    const auto at = [&](const char* p) { return order.indexOf(QString::fromLatin1(p)); };
    EXPECT_LT(at("/oauth/auth"), at("/api/user/set-device-id"));
    EXPECT_LT(at("/api/user/set-device-id"), at("/api/manager/info"));
    EXPECT_LT(at("/api/manager/info"), at("/api/manager/clinic-list"));
    EXPECT_LT(at("/api/manager/clinic-list"), at("/api/manager/login-log"));
    EXPECT_EQ(server().requestsTo("/oauth/auth").value(0).field("client_id"), QStringLiteral("qrv_manager"));
    EXPECT_EQ(server().requestsTo("/api/manager/login-log").value(0).field("clinic_id"), QStringLiteral("300"));
    ASSERT_TRUE(profile()) << "the manager UI opens on its profile tab";
    EXPECT_FALSE(profile()->isDoctorTab());
    // Moves past the HUD's display time with a margin of 400, after which it must have closed by
    // itself.
    advance(ProfileViewController::kSwitchHudMs + 400);
    harness::processEvents();
    EXPECT_TRUE(hudText().isEmpty());

    // Cleared again so that the first grant found below belongs to the way back and not to the
    // switch before it.
    server().clearLog();
    ASSERT_TRUE(harness::waitUntil([&] { return switchButtonShown(); }));
    EXPECT_EQ(profile()->changeLogin()->title(), QString::fromUtf8(ProfileViewController::kToDoctorTitle));
    confirmSwitch();
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == QLatin1String("doctor-main"); }, 10000));
    EXPECT_EQ(server().requestsTo("/oauth/auth").value(0).field("client_id"), QStringLiteral("qrv_doctor"));
    EXPECT_EQ(defaults().stringForKey("personType"), QStringLiteral("doctor"));
    // One messaging log-in comes from the first sign-in, so the count must reach at least two once
    // the doctor is back.
    ASSERT_TRUE(harness::waitUntil([&] { return kits().messaging->loginCalls.size() >= 2; }));
}

// Starts a switch to the manager that the answer of `path` ends as failed (or the loss of the
// network, while the manager's record is on its way); the session and the UI stay, and the HUD says
// "切换失败" once.
void AccountSwitchTest::failSwitch(const char* path, const Answer& answer, bool lostNetwork)
{
    signInAndOpenProfile();
    ASSERT_TRUE(harness::waitUntil([&] { return switchButtonShown(); }));
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    // Taken when the sign-in has finished and before the switch starts, so a later difference can
    // come only from the switch.
    const QHash<QString, QVariant> before = session();
    // Becomes null if the tab is destroyed, so the comparison below also fails when the UI was
    // rebuilt with a new profile tab.
    QPointer<ProfileViewController> tab = profile();
    // Set only after signing in, so the sign-in itself still gets the service's normal answers.
    server().on(QString::fromLatin1(path), answer);
    QStringList shown;
    // Declared after the list so that it is destroyed first, which cuts the connection before the
    // list used by the lambda goes away.
    QObject watch;
    QObject::connect(QRVHud::sharedQRVHud(), &platform::ProgressHud::hudWasHidden, &watch,
        [&] { shown << QStringLiteral("hidden"); });
    confirmSwitch();
    if (lostNetwork) {
        // The loss is announced only once the manager's record has been requested, which puts it
        // in the middle of the switch.
        ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/api/manager/info").isEmpty(); }));
        Services::notifications().post(QString::fromLatin1(K_NET_NOCONNECT));
    }
    const bool failed = harness::waitUntil([&] { return hudText() == QStringLiteral("切换失败"); });
    ASSERT_TRUE(failed) << hudText().toStdString() << " " << server().paths().join(",").toStdString();
    // The 700 outlasts the 500 delay used by the lost-network test, so a late answer has arrived
    // before the session and the UI are compared.
    ASSERT_TRUE(harness::waitForServerIdle(server(), 700));
    harness::processEvents();
    EXPECT_EQ(mainUI(), QStringLiteral("doctor-main"));
    EXPECT_EQ(profile(), tab.data());
    EXPECT_EQ(session(), before);
    EXPECT_EQ(hudText(), QStringLiteral("切换失败"));
    advance(ProfileViewController::kSwitchHudMs + 400);
    harness::processEvents();
    EXPECT_TRUE(hudText().isEmpty());
    // Exactly one hide is expected over the whole switch. A second failure message that closed and
    // reopened the HUD would add another entry.
    EXPECT_EQ(shown, QStringList { QStringLiteral("hidden") });
}

TEST_F(AccountSwitchTest, ARefusedGrantChangesNothing)
{
    // The chain stops at its first request, before there is a manager token to store.
    failSwitch("/oauth/auth", Answer::json(QJsonObject { { "error", "invalid_grant" } }), false);
}

TEST_F(AccountSwitchTest, AFailedManagerRecordPutsTheSessionBack)
{
    // The grant has already succeeded at this point, so whatever the switch stored for the manager
    // must be replaced by the doctor's values again.
    failSwitch("/api/manager/info", Answer::envelope(QJsonValue::Undefined, 500, "x"), false);
}

TEST_F(AccountSwitchTest, AFailedClinicListPutsTheSessionBack)
{
    // Fails one step later, when the manager's record has arrived too, and expects the same
    // untouched session.
    failSwitch("/api/manager/clinic-list", Answer::envelope(QJsonValue::Undefined, 500, "x"), false);
}

TEST_F(AccountSwitchTest, ALostNetworkEndsTheSwitchAndLateAnswersChangeNothing)
{
    // The late answer is a valid record, not an error. If it were still accepted after the loss,
    // the switch would go on and the comparison of the sessions would fail.
    Answer late = Answer::envelope(QJsonObject { { "id", 200 }, { "realname", "赵双" } });
    late.delayMs = 500;
    failSwitch("/api/manager/info", late, true);
}

// The grant must use the trial account's configured name and password even though those of an
// earlier log-in are still stored.
TEST_F(AccountSwitchTest, ATrialAccountSwitchesWithTheTrialNameAndPassword)
{
    // An earlier log-in of the user's own left its name and password behind.
    defaults().setObject(QString::fromLatin1(SessionKeys::name), QString::fromLatin1(kBothRoles));
    Services::keychain().write(QString::fromLatin1(SessionKeys::psw), QStringLiteral("demo1234"));
    harness::tap(harness::findByText(doctorLogin(), QStringLiteral("暂不注册，体验一下")));
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == QLatin1String("doctor-main"); }, 10000));
    // The trial doctor's phone is said to hold a clinic too, so the switch is offered.
    server().on("/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", 1 } }));
    ASSERT_TRUE(openProfile());
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    server().clearLog();
    // A refusal is enough here, because the test only reads the fields of the grant and then
    // checks that the doctor's role stays.
    server().on("/oauth/auth", Answer::json(QJsonObject { { "error", "invalid_grant" } }));
    confirmSwitch();
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/oauth/auth").isEmpty(); }));
    const standin::RecordedRequest grant = server().requestsTo("/oauth/auth")[0];
    EXPECT_EQ(grant.field("client_id"), QStringLiteral("qrv_manager"));
    EXPECT_EQ(grant.field("username"), setting(QStringLiteral("trial/doctor_user")));
    EXPECT_EQ(grant.field("password"), setting(QStringLiteral("trial/password")));
    EXPECT_NE(grant.field("username"), QString::fromLatin1(kBothRoles));
    ASSERT_TRUE(harness::waitUntil([&] { return hudText() == QStringLiteral("切换失败"); }));
    EXPECT_EQ(defaults().stringForKey("personType"), QStringLiteral("doctor"));
}

TEST_F(AccountSwitchTest, APhoneWithOneRoleHasNoButton)
{
    signInAndOpenProfile(QStringLiteral("13800000001"));
    // Waits for the server's reply about the roles. Without it the button could be missing simply
    // because the answer had not come yet.
    ASSERT_TRUE(harness::waitUntil([&] { return profile() && profile()->isRequestBack(); }));
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    EXPECT_FALSE(switchButtonShown());
}

// Logging out must clear the local session even when the server refuses or the connection breaks,
// for doctors and managers alike.
TEST_F(AccountSwitchTest, LogOutWhateverTheServerSays)
{
    struct Case {
        const char* name;
        const char* phone;
        bool manager;
        Answer answer;
    };
    Answer cut;
    cut.cutConnection = true;
    // The manager case ends on the manager's login screen, while the doctor cases end on the
    // doctor's, from which the next sign-in starts.
    const Case cases[] = {
        { "refused", "13800000001", false, Answer::envelope(QJsonValue::Undefined, 500, "x") },
        { "transport failure", "13800000001", false, cut },
        { "manager", "13800000002", true, Answer::envelope(QJsonValue::Undefined, 500, "x") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().on("/api/user/logout", c.answer);
        if (c.manager) {
            logIn(openManagerLogin(), QString::fromLatin1(c.phone));
            ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == QLatin1String("manager-main"); }, 10000));
            openProfile();
        } else {
            signInAndOpenProfile(QString::fromLatin1(c.phone));
        }
        ASSERT_TRUE(profile());
        auto* settings = new KDWHelpToSetUpVC;
        settings->setHidesBottomBarWhenPushed(true);
        profile()->navigationController()->pushViewController(settings, false);
        settle(400);
        settings->quitLoginClick();
        settle(300);
        // value(0) gives null when no alert is open, which the assertion reports before the
        // pointer is used.
        platform::AlertView* alert = platform::AlertView::visibleAlerts().value(0);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), QStringLiteral("您确定要退出登录？"));
        harness::tap(alert->buttonAtIndex(1));
        ASSERT_TRUE(harness::waitUntil([&] { return loginStack(); }));
        settle(400);
        // The role, token, records and clinic have to go, and so does the password in the
        // keychain. The name stays and must be the phone just used, and the token time stays too.
        for (const char* k : { "isTY", "userToken", "personType", "doctorInfo", "managerInfo", "clinic_ID" })
            EXPECT_FALSE(defaults().contains(QString::fromLatin1(k))) << k;
        EXPECT_FALSE(keychain("psw"));
        EXPECT_EQ(defaults().stringForKey("name"), QString::fromLatin1(c.phone));
        EXPECT_TRUE(defaults().contains("userTokenTime"));
        if (c.manager) {
            // A manager returns to the manager login with the doctor login beneath it at the
            // bottom of the stack, so going back from there is possible.
            EXPECT_TRUE(qobject_cast<KDWMangerLoginVC*>(top()));
            EXPECT_TRUE(qobject_cast<KDWLoginVC*>(loginStack()->viewControllers().value(0)));
        } else {
            EXPECT_TRUE(doctorLogin());
        }
    }
}

} // namespace
} // namespace accountswitchtest
