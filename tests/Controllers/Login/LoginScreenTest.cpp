/*
 * Drives the log-in screens against answers scripted path by path, so that one answer can be
 * changed and its effect on the screen, the requests and the stored keys be seen. The fixture
 * scripts a doctor's log-in that succeeds, and a test replaces single routes before it taps the
 * button. Tables that log in repeatedly put a new log-in screen at the root and clear the request
 * log in each round, since all rounds share one running app. Attempts are asynchronous: tests wait
 * for a request, a HUD text or a main UI, and let the server go idle before they claim that a
 * request was not sent.
 */
#include "LoginFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QJsonDocument>
#include <QLineEdit>

namespace logintest {
namespace {

// With publish at 15 the log-in goes on to the judgement; with 0 it asks for the registration step
// first.
QJsonObject doctorRecord(int publish = 15)
{
    return { { "id", 101 }, { "realname", "李明" }, { "publish", publish }, { "easemobusername", "doc_101" },
        { "easemobpassword", "hx-101" } };
}

QJsonObject managerRecord()
{
    return { { "id", 201 }, { "realname", "王芳" }, { "easemobusername", "mgr_201" }, { "easemobpassword", "hx-201" } };
}

// The log-in screens against scripted answers: input rules, refusals at every step, the role
// judgement's routes and the keyboard.
class LoginScreenTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // The lifetime comes as text, not as a number, and the log-in has to accept it so.
        server().on("/oauth/auth",
            Answer::json({ { "access_token", "tok-1" }, { "expires_in", "7200" }, { "token_type", "Bearer" } }));
        server().on("/api/doctor/info", Answer::envelope(doctorRecord()));
        server().on("/api/manager/info", Answer::envelope(managerRecord()));
        server().on("/api/user/set-device-id", Answer::envelope(QJsonValue::Undefined));
        // The default account is a doctor and no manager. Tests that log a manager in through to
        // the main UI call judge() again.
        judge(1, 0);
        server().on("/api/manager/clinic-list", Answer::envelope(QJsonArray()));
        server().on("/api/manager/login-log", Answer::envelope(QJsonValue::Undefined));
        launch();
    }

    void judge(const QJsonValue& doctor, const QJsonValue& manager)
    {
        // The name differs from the one in doctorRecord(), so a test can tell which of the two
        // answers a shown name came from.
        QJsonObject data { { "realname", "王五" } };
        // An undefined half is left out of the answer altogether, which is not the same as sending
        // 0. judge("1", undefined) sends realname and doctor only.
        if (!doctor.isUndefined())
            data.insert("doctor", doctor);
        if (!manager.isUndefined())
            data.insert("manager", manager);
        server().on("/api/user/judge", Answer::envelope(data));
    }

    // Runs until the attempt has come to rest after its last request: the loading HUD gone or
    // replaced by the screen's text.
    void finishAttempt(const QString& lastPath)
    {
        // The request is awaited first, because before the attempt has begun the HUD is not
        // loading either and the second wait would end at once. A failed assertion here leaves
        // only this helper; the calling test runs on.
        ASSERT_TRUE(waitForRequest(lastPath));
        ASSERT_TRUE(
            harness::waitUntil([] { return Services::statusHud().form() != platform::StatusHud::Form::Loading; }));
    }
};

TEST_F(LoginScreenTest, PhoneFieldTakesElevenDigitsAndNothingElse)
{
    KDWLoginVC* screen = doctorLogin();
    LoginTextField* phone = screen->usernameTextField();
    phone->clear();
    harness::typeText(phone, "1380000000");
    harness::typeText(phone, "a");
    EXPECT_EQ(phone->text(), "1380000000");
    EXPECT_EQ(textHuds(), QStringList({ "请输入0~9数字" }));
    // Lets the first hint go, so that the next list of hints holds the new one alone.
    settle(2000);
    // Ten digits are in the field: the 1 fits as the eleventh and the 2 is refused, which leaves
    // 13800000001.
    harness::typeText(phone, "12");
    EXPECT_EQ(phone->text(), "13800000001");
    EXPECT_EQ(textHuds(), QStringList({ "不能输入更多" }));
    settle(2000);
    for (const char* refused : { " ", "+" }) {
        // The cursor stands inside the number, after 138, because a refusal must hold there as
        // well as at the end.
        phone->setCursorPosition(3);
        harness::typeText(phone, refused);
    }
    EXPECT_EQ(phone->text(), "13800000001");
    // A deletion always passes; the password field takes any text.
    phone->end(false);
    // The cursor is back at the end with nothing selected, so the key takes the last digit:
    // 13800000001 becomes 1380000000.
    QTest::keyClick(phone, Qt::Key_Backspace);
    EXPECT_EQ(phone->text(), "1380000000");
    harness::typeText(screen->pwdTextField(), "a b+!");
    EXPECT_EQ(screen->pwdTextField()->text(), "a b+!");
    EXPECT_EQ(screen->pwdTextField()->echoMode(), QLineEdit::Password);
}

TEST_F(LoginScreenTest, EveryControlHasAName)
{
    KDWLoginVC* doctor = doctorLogin();
    ASSERT_NE(doctor, nullptr);
    EXPECT_EQ(unnamedControls(doctor), QStringList());
    // A filled field keeps saying what it is, and its clear button says what it does.
    harness::typeText(doctor->usernameTextField(), "1");
    EXPECT_EQ(unnamedControls(doctor), QStringList());
    // unnamedControls() asks only that there is some name; here the names themselves are fixed.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(doctor->usernameTextField())->text(QAccessible::Name), "手机号");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(doctor->pwdTextField())->text(QAccessible::Name), "密码");

    KDWMangerLoginVC* manager = openManagerLogin();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(unnamedControls(window()), QStringList()) << "the bar's buttons too";
}

TEST_F(LoginScreenTest, ChecksRefuseBeforeAnythingIsSent)
{
    // Each row breaks one rule: the phone is empty, starts with 2 or has ten digits; the password
    // is empty, has 5 characters, has 21, or contains a character that is neither letter nor
    // digit.
    const struct {
        const char* phone;
        const char* password;
        const char* text;
    } cases[] = {
        { "", "demo1234", "手机号码不能为空" },
        { "23800000001", "demo1234", "您输入的手机号码格式不正确" },
        { "1380000000", "demo1234", "您输入的手机号码格式不正确" },
        { "13800000001", "", "密码不能为空" },
        { "13800000001", "abc12", "密码输入有误" },
        { "13800000001", "abcdefghij0123456789x", "密码输入有误" },
        { "13800000001", "abc12!", "密码输入有误" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // By now the hint of the row before has gone and the button, which rests half a second
        // after a tap, takes taps again.
        settle(2000);
        KDWLoginVC* screen = doctorLogin();
        fill(screen, c.phone, c.password);
        harness::tap(screen->loginButton());
        EXPECT_EQ(textHuds(), QStringList({ QString::fromUtf8(c.text) }));
    }
    // A request could still be under way when the hint shows, so the empty log counts only once
    // the server is idle.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().log().isEmpty());
    EXPECT_TRUE(doctorLogin());
}

TEST_F(LoginScreenTest, LogInButtonRestsHalfASecondAfterATap)
{
    // A grant without a token is refused, which keeps the screen, and with it the button, in
    // place.
    server().on("/oauth/auth", Answer::json({ { "msg", "密码错误" } }));
    KDWLoginVC* screen = doctorLogin();
    fill(screen, "13800000001", "demo1234");
    harness::tap(screen->loginButton());
    harness::tap(screen->loginButton());
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    // The two pauses meet the limit from both sides, 499 + 1 = 500 ms. The tap in between must
    // neither log in nor start the rest anew, or the button would still be disabled at 500.
    settle(499);
    harness::tap(screen->loginButton());
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    settle(1);
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    ASSERT_TRUE(waitForRequest("/oauth/auth"));
    EXPECT_TRUE(waitForServerIdle());
    // Three taps were made and one grant was sent.
    EXPECT_EQ(server().requestsTo("/oauth/auth").size(), 1);
}

TEST_F(LoginScreenTest, GrantRefusalsAreToldInEachScreensForm)
{
    // Doctor: the status HUD's information form; manager: the text HUD. Nothing is stored.
    server().on("/oauth/auth", Answer::json({ { "status", 401 }, { "msg", "客户端认证失败" } }));
    logIn(doctorLogin(), "13800000001");
    // The text is the app's own; the msg in the refused grant is not what the person sees.
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "账号或密码错误"; }));
    EXPECT_EQ(Services::statusHud().form(), platform::StatusHud::Form::Info);

    KDWMangerLoginVC* manager = openManagerLogin();
    logIn(manager, "13800000002");
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains("账号或密码错误"); }));
    // Also shows that the doctor's message from before is gone, so the text found above is the
    // manager's own.
    EXPECT_EQ(Services::statusHud().form(), platform::StatusHud::Form::Hidden);
    EXPECT_FALSE(defaults().contains("userToken"));
    EXPECT_FALSE(defaults().contains("name"));

    // A transport failure of the grant is a wrong account too, unless the device is offline.
    server().on("/oauth/auth", [](const standin::RecordedRequest&) {
        // The connection is cut in place of an answer, so the app has neither a status nor a body
        // to read.
        Answer cut;
        cut.cutConnection = true;
        return cut;
    });
    // The earlier hint goes and the button becomes ready for the next tap.
    settle(2000);
    logIn(manager, "13800000002");
    // This failure is told in the status HUD on the manager's screen too, where a refused grant
    // uses the text HUD.
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "账号或密码错误"; }));
}

TEST_F(LoginScreenTest, DoctorJudgementRoutes)
{
    // The doctor half decides. Read as a nonzero integer it logs in, so 2, "1.0" and true do as
    // well as 1; at 0 or missing it opens the agreement, with status 15 if the manager half is 1
    // and 0 if not. "1e99" fits no integer and reads as 0. The manager half is stored as
    // k_isManager_role on both roads.
    const struct {
        QJsonValue doctor;
        QJsonValue manager;
        int agreement; // -1: logs in
        int managerRole;
    } cases[] = {
        { 1, 0, -1, 0 },
        { 1, 1, -1, 1 },
        { "1", QJsonValue::Undefined, -1, 0 },
        { 0, 0, 0, 0 },
        { 0, 1, 15, 1 },
        { "0", "1", 15, 1 },
        { QJsonValue::Undefined, QJsonValue::Undefined, 0, 0 },
        { 2, 0, -1, 0 },
        // The judgement is read by the app's one integer rule, as every record is.
        { "1.0", 0, -1, 0 },
        { true, QJsonValue::Undefined, -1, 0 },
        { "1e99", 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.doctor.toVariant().toString().toStdString() << "/"
                                        << c.manager.toVariant().toString().toStdString());
        // The round before ended in a main UI or on the agreement, so the log-in screen has to be
        // made the root again.
        AppDelegate::shared().setLoginRootView();
        // A row that logged in has left this key behind, and the agreement rows expect it to be
        // absent.
        defaults().removeObjectForKey("personType");
        server().clearLog();
        judge(c.doctor, c.manager);
        logIn(doctorLogin(), "13800000001");
        if (c.agreement < 0) {
            ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "doctor-main"; }));
            EXPECT_EQ(defaults().stringForKey("personType"), "doctor");
            EXPECT_EQ(defaults().integerForKey("k_isManager_role"), c.managerRole);
            continue;
        }
        ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<AgreementVC*>(top()); }));
        auto* agreement = qobject_cast<AgreementVC*>(top());
        EXPECT_EQ(agreement->status(), c.agreement);
        EXPECT_EQ(agreement->realName(), "王五");
        // The typed phone and password are handed on to the agreement, together with the name from
        // the judgement.
        EXPECT_EQ(agreement->telNumber(), "13800000001");
        EXPECT_EQ(agreement->userPwd(), "demo1234");
        EXPECT_FALSE(agreement->isFrombanding());
        EXPECT_FALSE(defaults().contains("personType"));
        // The role is stored even though the log-in stops here, while personType is not.
        EXPECT_EQ(defaults().integerForKey("k_isManager_role"), c.managerRole);
    }
}

TEST_F(LoginScreenTest, ManagerJudgementRoutes)
{
    // Here the manager half decides. Without it the agreement opens with status 10 for an account
    // that is a doctor and with 5 for one that is neither; a missing half counts as 0.
    const struct {
        QJsonValue doctor;
        QJsonValue manager;
        int agreement; // -1: logs in
    } cases[] = {
        { 0, 1, -1 },
        { 1, 1, -1 },
        { 1, 0, 10 },
        { 0, 0, 5 },
        { QJsonValue::Undefined, QJsonValue::Undefined, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.doctor.toVariant().toString().toStdString() << "/"
                                        << c.manager.toVariant().toString().toStdString());
        AppDelegate::shared().setMangerLoginRootView();
        server().clearLog();
        judge(c.doctor, c.manager);
        logIn(qobject_cast<KDWMangerLoginVC*>(top()), "13800000002");
        if (c.agreement < 0) {
            ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "manager-main"; }));
            EXPECT_EQ(defaults().stringForKey("personType"), "manager");
            continue;
        }
        ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<AgreementVC*>(top()); }));
        EXPECT_EQ(qobject_cast<AgreementVC*>(top())->status(), c.agreement);
    }
}

TEST_F(LoginScreenTest, JudgementRefusedStaysWithTheTokenStored)
{
    // The text sent with this 500 is not shown; the app's general one takes its place.
    server().on("/api/user/judge", Answer::envelope(QJsonValue::Undefined, 500, "内部错误"));
    logIn(doctorLogin(), "13800000001");
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "网络过慢，请稍候重试"; }));
    EXPECT_TRUE(doctorLogin());
    // Token and phone are stored once the grant is given, before the judgement, so a refusal at
    // this point leaves them. personType has to wait for the judgement.
    EXPECT_EQ(defaults().stringForKey("userToken"), "tok-1");
    EXPECT_EQ(defaults().stringForKey("name"), "13800000001");
    EXPECT_FALSE(defaults().contains("personType"));
}

TEST_F(LoginScreenTest, RegistrationStepDecidesWhetherTheLogInGoesOn)
{
    // A record with publish 0 is what makes the log-in ask for the step.
    server().on("/api/doctor/info", Answer::envelope(doctorRecord(0)));
    // Only step 2 goes on to the judgement, as a number or as text. Steps 1, 0 and a missing one
    // lead back into the registration, and an unknown 7 leaves the person on the log-in screen
    // without a word. A 403 shows the service's own text, a 500 the general one.
    const struct {
        QJsonValue data;
        int status;
        bool goesOn;
        const char* text;
    } cases[] = {
        { QJsonObject { { "step", 2 } }, 200, true, nullptr },
        { QJsonObject { { "step", "2" } }, 200, true, nullptr },
        { QJsonObject { { "step", 1 } }, 200, false, nullptr },
        { QJsonObject { { "step", 0 } }, 200, false, nullptr },
        { QJsonObject {}, 200, false, nullptr },
        { QJsonValue::Undefined, 200, false, nullptr },
        { QJsonObject { { "step", 7 } }, 200, false, nullptr },
        { QJsonValue::Undefined, 403, false, "无权查看" },
        { QJsonValue::Undefined, 500, false, "网络过慢，请稍候重试" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << QJsonDocument(QJsonObject { { "d", c.data } }).toJson().toStdString() << c.status);
        AppDelegate::shared().setLoginRootView();
        server().clearLog();
        server().on("/api/doctor/step",
            Answer::envelope(c.data, c.status, c.status == 403 ? QStringLiteral("无权查看") : QString()));
        logIn(doctorLogin(), "13800000001");
        if (c.goesOn) {
            ASSERT_TRUE(harness::waitUntil([&] { return !mainUI().isEmpty(); }));
            continue;
        }
        // The assertions below need the answer handled, not just the request received.
        finishAttempt("/api/doctor/step");
        // Steps 0 and 1 (a missing step reads 0) resume the registration; anything else stays here.
        const int step = c.data.toObject().value("step").toInt();
        // Refused rows carry no data, so their step reads 0 as well; without the status they would
        // count as resumed.
        const bool resumes = c.status == 200 && (step == 0 || step == 1);
        // The resumed step is pushed once the answer's HUD is gone, which a busy event loop can delay.
        const QString expected
            = QString::fromLatin1(resumes ? (step == 1 ? "KDWRegisteredThreeVC" : "KDWRegisteredTwoVC") : "KDWLoginVC");
        // The result is not used: when the wait runs out, the comparison below fails and names
        // both classes.
        harness::waitUntil([&] { return QString::fromLatin1(top()->metaObject()->className()) == expected; });
        EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()), expected);
        EXPECT_TRUE(waitForServerIdle());
        // None of the rows that stop here may reach the judgement.
        EXPECT_TRUE(server().requestsTo("/api/user/judge").isEmpty());
        // The resumed step's own loads meet this fixture's service, which does not know them.
        if (!resumes) {
            EXPECT_EQ(statusHudText(), c.text ? QString::fromUtf8(c.text) : QString());
        }
    }
}

TEST_F(LoginScreenTest, DoctorsFinalRecordRefusedBuildsNoMainUIAndNoMessagingLogIn)
{
    // The record is asked for twice in one log-in, so the count lets the first request succeed and
    // fails the second, which comes after the judgement. The handlers hold a reference to the
    // counter, and setting it to 0 starts the second half afresh.
    int infos = 0;
    server().on("/api/doctor/info", [&infos](const standin::RecordedRequest&) {
        return ++infos == 1 ? Answer::envelope(doctorRecord()) : Answer::envelope(QJsonValue::Undefined, 500, "维护中");
    });
    logIn(doctorLogin(), "13800000001");
    ASSERT_TRUE(harness::waitUntil([&] { return infos == 2; }));
    // At this request the service's text is shown even with a 500, unlike at the judgement.
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "维护中"; }));
    // Gives a main UI or a messaging log-in that came late the time to show itself before their
    // absence is checked.
    settle(1000);
    EXPECT_TRUE(doctorLogin());
    EXPECT_TRUE(mainUI().isEmpty());
    EXPECT_TRUE(kits().messaging->loginCalls.isEmpty());
    // The first record did arrive but is not stored; only the final one would be.
    EXPECT_FALSE(defaults().contains("doctorInfo"));

    // A 200 answer without a record is refused the same way.
    infos = 0;
    server().on("/api/doctor/info", [&infos](const standin::RecordedRequest&) {
        return ++infos == 1 ? Answer::envelope(doctorRecord()) : Answer::envelope(QJsonValue::Undefined);
    });
    logIn(doctorLogin(), "13800000001");
    // This text differs from the one of the first half, so a message left over from there cannot
    // end the wait.
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "网络过慢，请稍候重试"; }));
    EXPECT_TRUE(mainUI().isEmpty());
    EXPECT_TRUE(kits().messaging->loginCalls.isEmpty());
}

TEST_F(LoginScreenTest, ManagersRefusalsAfterTheJudgementBuildNoMainUIAndNoMessagingLogIn)
{
    judge(0, 1);
    // The rows follow the order of the requests, and each refusal has to stop what comes after it.
    // The service's text is shown for 400 and 403; the 500 carries none and gets the general one.
    const struct {
        const char* path;
        Answer answer;
        const char* text;
        const char* notSent; // the request the refusal stops
    } cases[] = {
        { "/api/manager/info", Answer::envelope(QJsonValue::Undefined, 400, "该账号不是诊所管理员"),
            "该账号不是诊所管理员", "/api/manager/clinic-list" },
        { "/api/manager/clinic-list", Answer::envelope(QJsonValue::Undefined, 500), "网络过慢，请稍候重试",
            "/api/manager/login-log" },
        { "/api/manager/login-log", Answer::envelope(QJsonValue::Undefined, 403, "您不是该诊所的管理员"),
            "您不是该诊所的管理员", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AppDelegate::shared().setMangerLoginRootView();
        server().clearLog();
        // All three routes are made good again before one is spoiled, because the refusal of the
        // round before would otherwise still stand. The row's own answer has to be set last.
        server().on("/api/manager/info", Answer::envelope(managerRecord()));
        server().on("/api/manager/clinic-list", Answer::envelope(QJsonArray()));
        server().on("/api/manager/login-log", Answer::envelope(QJsonValue::Undefined));
        server().on(c.path, c.answer);
        logIn(qobject_cast<KDWMangerLoginVC*>(top()), "13800000002");
        ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains(QString::fromUtf8(c.text)); }));
        EXPECT_TRUE(waitForServerIdle());
        // The login-log is the last request of the row, so there is none after it to look for.
        if (c.notSent) {
            EXPECT_TRUE(server().requestsTo(c.notSent).isEmpty());
        }
        EXPECT_TRUE(qobject_cast<KDWMangerLoginVC*>(top()));
        EXPECT_TRUE(mainUI().isEmpty());
        // Messaging waits for the whole sequence: even a refused login-log, with record and
        // clinics already read, keeps it from starting.
        EXPECT_TRUE(kits().messaging->loginCalls.isEmpty());
        // The hint must be gone before the next round, which searches the hints for its own text.
        settle(2000);
    }
}

TEST_F(LoginScreenTest, ManagersLogInMakesTheClinicUsedLastCurrentAndAnEmptyListKeepsTheStoredClinic)
{
    judge(0, 1);
    // The newest date, 2016-03-01, belongs to clinic 9, which is neither first nor last in the
    // list, so taking either end would fail. Clinic 6 has an empty date and must not win.
    server().on("/api/manager/clinic-list",
        Answer::envelope(QJsonArray { QJsonObject { { "id", 7 }, { "last_login", "2016-01-02 08:00:00" } },
            QJsonObject { { "id", 9 }, { "last_login", "2016-03-01 09:30:00" } },
            QJsonObject { { "id", 8 }, { "last_login", "2016-02-15 23:59:59" } },
            QJsonObject { { "id", 6 }, { "last_login", "" } } }));
    KDWMangerLoginVC* screen = openManagerLogin();
    logIn(screen, "13800000002");
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "manager-main"; }));
    EXPECT_EQ(defaults().stringForKey("clinic_ID"), "9");
    EXPECT_EQ(server().requestsTo("/api/manager/login-log").at(0).field("clinic_id"), "9");

    // An empty list keeps the clinic stored before; with none stored, the log is sent without one.
    for (const bool stored : { true, false }) {
        AppDelegate::shared().setMangerLoginRootView();
        server().clearLog();
        server().on("/api/manager/clinic-list", Answer::envelope(QJsonArray()));
        // The round with a stored clinic has to run first: it relies on the 9 left by the log-in
        // above, which this line then removes.
        if (!stored)
            defaults().removeObjectForKey("clinic_ID");
        logIn(qobject_cast<KDWMangerLoginVC*>(top()), "13800000002");
        ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "manager-main"; }));
        const standin::RecordedRequest log = server().requestsTo("/api/manager/login-log").at(0);
        // With no clinic stored the field is left out of the request, not sent empty.
        EXPECT_EQ(log.has("clinic_id"), stored);
        if (stored) {
            EXPECT_EQ(log.field("clinic_id"), "9");
        }
    }
}

TEST_F(LoginScreenTest, OnTheSimulatorNoDeviceIsRegistered)
{
    // Set before the log-in, which is when the device id would be sent.
    kits().device->setSimulator(true);
    logIn(doctorLogin(), "13800000001");
    ASSERT_TRUE(harness::waitUntil([&] { return !mainUI().isEmpty(); }));
    // The device id goes by its own road and could arrive after the main UI is up, so its absence
    // is judged only when the server is idle.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/user/set-device-id").isEmpty());
}

TEST_F(LoginScreenTest, KeyboardMovesTheScreenUp)
{
    KDWLoginVC* doctor = doctorLogin();
    const int y = doctor->y();
    // The handler is called directly, so no on-screen keyboard is needed. Positions are compared
    // with the one at the start, since where the screen lies is not the point.
    doctor->keyBoardShow();
    settle(LoginScreen::kKeyboardAnimationMs);
    EXPECT_EQ(doctor->y(), y - 100);
    doctor->keyBoardHide();
    // Hiding has to undo the whole shift, or the screen would creep upwards with each use of the
    // keyboard.
    settle(LoginScreen::kKeyboardAnimationMs);
    EXPECT_EQ(doctor->y(), y);

    KDWMangerLoginVC* manager = openManagerLogin();
    const int managerY = manager->y();
    manager->keyBoardShow();
    settle(LoginScreen::kKeyboardAnimationMs);
    // The manager's screen moves by 120, the doctor's by 100.
    EXPECT_EQ(manager->y(), managerY - 120);
}

} // namespace
} // namespace logintest
