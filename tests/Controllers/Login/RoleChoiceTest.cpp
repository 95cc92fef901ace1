/*
 * Drives the role choice page and the text log-in behind it through taps and typed text, then
 * compares the results with fixed values. The fixture replaces the root screen after launch, and
 * openTextLogin leads from a role button to the log-in form that the tests work on. What a log-in
 * did is read from the recorded requests, the stored defaults, the keychain and the name of the
 * main UI. Tests that log in more than once put up a new root for the next log-in, and clear the
 * request log where they inspect requests.
 */
#include "LoginFixture.h"
#include "tests/Controllers/Login/ChatTabRequests.h"

#include "Controllers/Login/LoginTextViewController.h"
#include "Controllers/Login/LoginViewController.h"
#include "Controllers/Login/RegisterVC.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Network/BaseRequest.h"
#include "Network/quordoctorApi.h"

#include <QNetworkReply>

namespace logintest {
namespace {

// The role choice and its text log-in, opened directly (no screen of the app opens them), on the
// demo service.
class RoleChoiceTest : public LoginTest {
protected:
    // The order matters: the demo service is chosen before launch, and the role choice replaces
    // the root only once launch has set up the window. settle(0) then lets pending work run, so
    // that top() can find the page.
    void SetUp() override
    {
        LoginTest::SetUp();
        useDemoService();
        launch();
        window()->setRootViewController(new BaseNaviViewController(new LoginViewController));
        settle(0);
    }

    // Both getters cast whatever is on top of the stack, so they return null when another kind of
    // screen is there. Tests use that to check which page is showing.
    LoginViewController* roleChoice() const { return qobject_cast<LoginViewController*>(top()); }
    LoginTextViewController* textLogin() const { return qobject_cast<LoginTextViewController*>(top()); }

    // Needs the role choice on screen, because the button is looked up by its text in the whole
    // window. The 400 ms let the new page settle before it is read. The result is null if the tap
    // led elsewhere, so callers assert it before use.
    LoginTextViewController* openTextLogin(const QString& role)
    {
        harness::tap(harness::findByText(window(), role));
        settle(400);
        return textLogin();
    }

    // Waits for two things, the main UI being recorded and "loginEM" being stored, so a test that
    // reads the defaults next does not depend on which of them comes first.
    bool waitForMainUI()
    {
        return harness::waitUntil([&] { return !mainUI().isEmpty() && defaults().contains("loginEM"); });
    }

    // Works on its own copy of the list, so the caller's paths keep the device id request and its
    // position can still be checked afterwards.
    static QStringList withoutDeviceId(QStringList paths)
    {
        paths.removeAll(QStringLiteral("/api/user/set-device-id"));
        return paths;
    }
};

TEST_F(RoleChoiceTest, RoleChoiceFramesAndOpensEachVariant)
{
    LoginViewController* choice = roleChoice();
    ASSERT_TRUE(choice);
    EXPECT_FALSE(choice->enablePanBack(loginStack()));
    // The 667-point phone shows the third pair of pictures at half their size.
    QWidget* logo = findByAccessibleName(choice, QStringLiteral("ziz"));
    ASSERT_TRUE(logo);
    // On a width of 375 a 120 wide logo leaves 255, or 127.5 on either side, and the left edge
    // lands on 128.
    EXPECT_EQ(logo->geometry(), QRect(128, 144, 120, 120));
    const QRect doctor = harness::findByText(choice, QStringLiteral("我是医生"))->geometry();
    const QRect manager = harness::findByText(choice, QStringLiteral("我是管理员"))->geometry();
    // 667 - 158 puts the doctor's button at 509, so it ends at 553. The manager's starts 54 lower,
    // at 563: 44 of height and a gap of 10. It ends at 607, which leaves 20 above the text button
    // at 627.
    EXPECT_EQ(doctor, QRect(10, 667 - 158, 355, 44));
    EXPECT_EQ(manager, QRect(10, 667 - 158 + 54, 355, 44));
    EXPECT_EQ(harness::findByText(choice, QStringLiteral("我是用户（不是医生），如何使用ziz"))->geometry(),
        QRect(10, 627, 355, 20));
    EXPECT_EQ(unnamedControls(choice), QStringList());
    harness::screenshot(window(), QStringLiteral("role_choice"));

    // The values 100 and 101 are the ones the SMS page later reports as docOrManager for the same
    // two roles.
    const struct {
        QString button;
        qint64 senderEnter;
        QString title;
        QString shot;
    } variants[] = {
        { QStringLiteral("我是医生"), 100, QStringLiteral("医生登录"), QStringLiteral("text_login_doctor") },
        { QStringLiteral("我是管理员"), 101, QStringLiteral("管理员登录"), QStringLiteral("text_login_manager") },
    };
    // A pass starts and ends on the role choice: the back button has to return there, or the next
    // role's button could not be found.
    for (const auto& v : variants) {
        SCOPED_TRACE(v.button.toStdString());
        LoginTextViewController* login = openTextLogin(v.button);
        ASSERT_TRUE(login);
        EXPECT_EQ(login->senderEnter(), v.senderEnter);
        EXPECT_TRUE(harness::findByText(window(), v.title));
        EXPECT_EQ(unnamedControls(login), QStringList());
        harness::screenshot(window(), v.shot);
        harness::tap(findByAccessibleName(window(), QStringLiteral("返回")));
        settle(400);
        ASSERT_TRUE(roleChoice());
    }
}

// Pins the frames as numbers, so a change to one height or gap shows up in the controls below it
// as well.
TEST_F(RoleChoiceTest, TextLogInLaysOutItsFormOnTheView)
{
    LoginTextViewController* login = openTextLogin(QStringLiteral("我是医生"));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->welcomeLabel()->geometry(), QRect(10, 74, 355, 70));
    EXPECT_EQ(login->welcomeLabel()->insets(), QMarginsF(5, -2, 5, -2));
    EXPECT_EQ(login->usernameTextField()->geometry(), QRect(55, 164, 315, 30));
    // Icon 164..192, rule 192..204, key icon at 224.
    EXPECT_EQ(login->pwdTextField()->geometry(), QRect(55, 224, 315, 30));
    // The right edge is 309 + 56 = 365, the same as that of the buttons, which run from 10 to 10 +
    // 355.
    EXPECT_EQ(harness::findByText(login, QStringLiteral("忘记密码"))->geometry(), QRect(309, 262, 56, 20));
    EXPECT_EQ(login->loginButton()->geometry(), QRect(10, 312, 355, 44));
    EXPECT_EQ(login->loginButton()->property("tag").toInt(), 8888);
    // The log-in button covers 312 to 356, and 10 further down, at 366, comes the registration
    // button.
    EXPECT_EQ(harness::findByText(login, QStringLiteral("注册"))->geometry(), QRect(10, 366, 355, 44));
    // Ends at 597 + 40 = 637, which is 30 above the bottom of the 667-point screen.
    EXPECT_EQ(harness::findByText(login, QStringLiteral("暂不注册，体验一下"))->geometry(), QRect(10, 597, 355, 40));
}

// Runs three log-ins in one app run and compares the order of their requests. The chat tab's
// requests and the device id are filtered out before the lists are compared.
TEST_F(RoleChoiceTest, TextLogInsFollowTheManagersFirstStepsForBothRoles)
{
    // A doctor: device id at once, no record or registration step before the judgement.
    LoginTextViewController* login = openTextLogin(QStringLiteral("我是医生"));
    ASSERT_TRUE(login);
    logIn(login, "13800000001");
    ASSERT_TRUE(waitForMainUI());
    EXPECT_EQ(mainUI(), "doctor-main");
    ASSERT_TRUE(waitForRequest("/api/user/set-device-id"));
    // The path list is compared as a whole, so the service has to be idle first; a request still
    // on its way would be missing from it.
    EXPECT_TRUE(waitForServerIdle());
    QStringList paths = server().paths();
    EXPECT_EQ(logintest::withoutChatTab(withoutDeviceId(paths)),
        QStringList({ "/oauth/auth", "/api/user/judge", "/api/doctor/info" }))
        << paths.join(' ').toStdString();
    // Uses the unfiltered list: index 1 puts the device id straight after the grant and ahead of
    // the judgement.
    EXPECT_EQ(paths.indexOf("/api/user/set-device-id"), 1);
    EXPECT_EQ(server().requestsTo("/oauth/auth").at(0).field("client_id"), "qrv_doctor");
    EXPECT_EQ(defaults().stringForKey("personType"), "doctor");
    EXPECT_EQ(defaults().stringForKey("name"), "13800000001");
    EXPECT_EQ(keychain("psw"), "demo1234");

    // A doctor whose registration is unfinished gets in all the same, never asked for a step.
    window()->setRootViewController(new BaseNaviViewController(new LoginViewController));
    settle(0);
    // Drops the first log-in's requests, so the check for the step path sees this account's
    // requests alone.
    server().clearLog();
    login = openTextLogin(QStringLiteral("我是医生"));
    ASSERT_TRUE(login);
    logIn(login, "13800000006");
    // The previous account also ended on "doctor-main", so that name cannot tell the two log-ins
    // apart. The stored doctorId can: 106 belongs to this account.
    ASSERT_TRUE(harness::waitUntil([&] { return defaults().stringForKey("doctorId") == "106"; }));
    EXPECT_EQ(mainUI(), "doctor-main");
    EXPECT_TRUE(waitForServerIdle());
    // Checked after the service is idle, since an absent request proves little while others may
    // still arrive.
    EXPECT_FALSE(server().paths().contains("/api/doctor/step"));

    // A manager: the manager's sequence.
    window()->setRootViewController(new BaseNaviViewController(new LoginViewController));
    settle(0);
    server().clearLog();
    login = openTextLogin(QStringLiteral("我是管理员"));
    ASSERT_TRUE(login);
    logIn(login, "13800000002");
    // Here the name of the main UI is enough to wait for, as the log-ins before it ended on
    // "doctor-main".
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "manager-main"; }));
    EXPECT_TRUE(waitForServerIdle());
    paths = server().paths();
    EXPECT_EQ(logintest::withoutChatTab(withoutDeviceId(paths)),
        QStringList({ "/oauth/auth", "/api/user/judge", "/api/manager/info", "/api/manager/clinic-list",
            "/api/manager/login-log" }))
        << paths.join(' ').toStdString();
    EXPECT_EQ(server().requestsTo("/oauth/auth").at(0).field("client_id"), "qrv_manager");
    EXPECT_EQ(defaults().stringForKey("clinic_ID"), "301");
}

TEST_F(RoleChoiceTest, PasswordCheckCountsLengthOnly)
{
    LoginTextViewController* login = openTextLogin(QStringLiteral("我是医生"));
    ASSERT_TRUE(login);
    // 21 characters are refused before anything is sent.
    logIn(login, "13800000001", QStringLiteral("abcdefghij0123456789x"));
    EXPECT_EQ(textHuds(), QStringList({ "密码输入有误" }));
    EXPECT_TRUE(waitForServerIdle());
    // The log is not cleared in this test, so an empty list also means that nothing was sent
    // between launch and the refused log-in.
    EXPECT_TRUE(server().paths().isEmpty());

    // Six punctuation marks pass the check; the service refuses them as a password.
    settle(2000);
    // Six characters without a letter or digit. The reset page would refuse such a password, while
    // the log-in sends it on and leaves the decision to the service.
    logIn(login, "13800000001", QStringLiteral("!@#$%^"));
    ASSERT_TRUE(waitForRequest("/oauth/auth"));
    EXPECT_EQ(server().requestsTo("/oauth/auth").at(0).field("password"), "!@#$%^");
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains("账号或密码错误"); }));
    // After the refusal the status HUD has to be gone and the form still on top, so that the user
    // can try again.
    EXPECT_EQ(Services::statusHud().form(), platform::StatusHud::Form::Hidden);
    EXPECT_TRUE(textLogin());
}

TEST_F(RoleChoiceTest, TrialEntryUsesTheTrialAccountOfEitherRole)
{
    // A saved account is put in place first, so the end of each pass can show that the trial
    // neither replaces its name nor its password.
    defaults().setObject("name", QStringLiteral("13800000001"));
    Services::keychain().write("psw", QStringLiteral("demo1234"));
    const struct {
        QString role;
        QString user;
        QString client;
        QString main;
    } roles[] = {
        { QStringLiteral("我是医生"), setting("trial/doctor_user"), QStringLiteral("qrv_doctor"),
            QStringLiteral("doctor-main") },
        { QStringLiteral("我是管理员"), setting("trial/manager_user"), QStringLiteral("qrv_manager"),
            QStringLiteral("manager-main") },
    };
    for (const auto& r : roles) {
        SCOPED_TRACE(r.role.toStdString());
        window()->setRootViewController(new BaseNaviViewController(new LoginViewController));
        settle(0);
        // With the log cleared, the grant read by at(0) below is the one of this role and not of
        // the pass before.
        server().clearLog();
        LoginTextViewController* login = openTextLogin(r.role);
        ASSERT_TRUE(login);
        QWidget* trial = harness::findByText(login, QStringLiteral("暂不注册，体验一下"));
        harness::tap(trial);
        EXPECT_FALSE(trial->isEnabled());
        // The tap disables the button, and moving the clock on by the pause enables it again. Both
        // states are checked before the wait for the main UI, while the log-in page is what the
        // test looks at.
        advance(LoginScreen::kLoginButtonPauseMs);
        EXPECT_TRUE(trial->isEnabled());
        ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == r.main; }));
        const standin::RecordedRequest grant = server().requestsTo("/oauth/auth").at(0);
        EXPECT_EQ(grant.field("username"), r.user);
        EXPECT_EQ(grant.field("client_id"), r.client);
        // The trial user is stored under "TYName", apart from "name", which keeps the real
        // account.
        EXPECT_EQ(defaults().stringForKey("TYName"), r.user);
        EXPECT_EQ(defaults().stringForKey("name"), "13800000001");
        EXPECT_EQ(keychain("psw"), "demo1234");
    }
}

// The accounts are crossed on purpose: 13800000002 logs in as a doctor and 13800000001 as a
// manager. The log-in then ends on the agreement, whose status tells which role is to be added.
TEST_F(RoleChoiceTest, AnAccountWithoutTheChosenRoleGoesToTheAgreement)
{
    const struct {
        QString role;
        QString phone;
        int status;
    } cases[] = {
        { QStringLiteral("我是医生"), QStringLiteral("13800000002"), AgreementStatusManagerBecomesDoctor },
        { QStringLiteral("我是管理员"), QStringLiteral("13800000001"), AgreementStatusDoctorCreatesClinic },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role.toStdString());
        window()->setRootViewController(new BaseNaviViewController(new LoginViewController));
        settle(0);
        LoginTextViewController* login = openTextLogin(c.role);
        ASSERT_TRUE(login);
        logIn(login, c.phone);
        ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<AgreementVC*>(top()) != nullptr; }));
        EXPECT_EQ(qobject_cast<AgreementVC*>(top())->status(), c.status);
        // The agreement comes instead of the main UI, so no main UI may have been recorded in
        // either pass.
        EXPECT_TRUE(mainUI().isEmpty());
    }
}

// Covers both buttons for both roles, because the SMS page takes its mode from two separate
// values: the button sets regOrPwd and the role sets docOrManager.
TEST_F(RoleChoiceTest, RegisterAndForgetOpenTheSmsPageOfTheRole)
{
    const struct {
        QString role;
        QString button;
        qint64 regOrPwd;
        qint64 docOrManager;
    } cases[] = {
        { QStringLiteral("我是医生"), QStringLiteral("注册"), RegisterVC::kRegistration, 100 },
        { QStringLiteral("我是医生"), QStringLiteral("忘记密码"), RegisterVC::kForgottenPassword, 100 },
        { QStringLiteral("我是管理员"), QStringLiteral("注册"), RegisterVC::kRegistration, 101 },
        { QStringLiteral("我是管理员"), QStringLiteral("忘记密码"), RegisterVC::kForgottenPassword, 101 },
    };
    for (const auto& c : cases) {
        // Role and button are joined, since either text alone occurs in two rows and would not
        // identify the failing one.
        SCOPED_TRACE((c.role + c.button).toStdString());
        window()->setRootViewController(new BaseNaviViewController(new LoginViewController));
        settle(0);
        LoginTextViewController* login = openTextLogin(c.role);
        ASSERT_TRUE(login);
        harness::tap(harness::findByText(login, c.button));
        settle(400);
        auto* sms = qobject_cast<RegisterVC*>(top());
        ASSERT_TRUE(sms);
        EXPECT_EQ(sms->regOrPwd(), c.regOrPwd);
        EXPECT_EQ(sms->docOrManager(), c.docOrManager);
    }
}

TEST_F(RoleChoiceTest, TheTextButtonOpensTheServicesPageForUsers)
{
    harness::tap(harness::findByText(window(), QStringLiteral("我是用户（不是医生），如何使用ziz")));
    settle(400);
    auto* web = qobject_cast<WebViewController*>(top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "ziz");
    EXPECT_EQ(web->webUrlString(), quordoctorApi::apiHost() + "/help/attention-user");

    // The demo service has the page.
    std::unique_ptr<QNetworkReply> reply(BaseRequest::shared().networkAccessManager().get(
        QNetworkRequest(QUrl(quordoctorApi::apiHost() + "/help/attention-user"))));
    // get() returns before the answer has come, so the status and the body can be read only after
    // the reply has finished. The unique_ptr deletes the reply at the end of the test.
    ASSERT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains(QStringLiteral("如何使用 ziz")));
}

} // namespace
} // namespace logintest
