/*
 * Tests the SMS page and the password reset after it, from the field limits to the requests sent.
 * SmsPageTest runs against the demo service, whose codes land in the fixture's map, while
 * SmsScriptedTest sets the answers itself to reach cases such as a missing record or a slow
 * verification. The usual path is requestCode, enterCode, the success HUD and, after a delay, the
 * next page. Two pieces of state outlive a page and shape the order of steps: the mark that a code
 * was asked for in this run, and the saved countdown dates.
 */
#include "SmsFixture.h"

namespace logintest {
namespace {

// Reads a countdown's saved first firing. The forgotten password and the registration use
// different keys, "forgetDate" and "regDate".
QDateTime savedDate(const char* key)
{
    return Services::defaults().objectForKey(QString::fromLatin1(key)).toDateTime();
}

class SmsPageTest : public SmsTest {
protected:
    // The demo service and its SMS outlet are set before launch, so the app starts on that service
    // and a code sent later reaches `sms`.
    void SetUp() override
    {
        SmsTest::SetUp();
        useDemoSms();
        launch();
    }
};

TEST_F(SmsPageTest, LogInScreensOpenThePageInTheirMode)
{
    const struct {
        const char* opener;
        qint64 regOrPwd;
        qint64 docOrManager;
        const char* title;
        const char* shot;
    } cases[] = {
        { "doctor 忘记密码", 1, 100, "忘记密码", "sms_forget" },
        { "manager 忘记密码", 1, 101, "忘记密码", nullptr },
        { "注册云诊所", 0, 101, "注册", "sms_register" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        // Starts each pass from a fresh log-in root, so the page before it leaves nothing on the
        // stack.
        AppDelegate::shared().setLoginRootView();
        // The mode picks the way in: registration is opened from the manager's screen, and a
        // forgotten password from the screen that the opener's first word names. The same text
        // labels the trace.
        RegisterVC* page = c.regOrPwd == 0 ? openClinicRegistration()
                                           : openForget(QString::fromUtf8(c.opener).startsWith("manager"));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->regOrPwd(), c.regOrPwd);
        EXPECT_EQ(page->docOrManager(), c.docOrManager);
        EXPECT_EQ(page->title(), QString::fromUtf8(c.title));
        EXPECT_FALSE(page->getCodeBtn()->isHidden());
        EXPECT_EQ(page->getCodeBtn()->title(), "获取验证码");
        EXPECT_TRUE(page->showDtLab()->isHidden());
        EXPECT_EQ(unnamedControls(window()), QStringList());
        if (c.shot)
            harness::screenshot(window(), QString::fromLatin1(c.shot));
        // Back leads to the log-in screen that opened it.
        harness::tap(findByAccessibleName(window(), QStringLiteral("返回")));
        settle(400);
        // The cast to the common base accepts the doctor's and the manager's log-in alike.
        EXPECT_TRUE(qobject_cast<LoginScreen*>(top()));
    }
}

TEST_F(SmsPageTest, FieldsTakeElevenCharactersAndThePhoneOnlyDigits)
{
    RegisterVC* page = openForget(false);
    ASSERT_TRUE(page);
    // Ten digits and a letter: the letter is refused with a HUD and the ten digits stay.
    harness::typeText(page->telText(), "1380000000a");
    EXPECT_EQ(page->telText()->text(), "1380000000");
    EXPECT_EQ(textHuds(), QStringList({ "请输入0~9数字" }));
    // The HUDs are compared as a whole list, so the last one needs time to disappear before the
    // next is provoked.
    settle(2000);
    // One place is left of eleven, so the 1 is taken and the 2 refused.
    harness::typeText(page->telText(), "12");
    EXPECT_EQ(page->telText()->text(), "13800000001");
    EXPECT_EQ(textHuds(), QStringList({ "不能输入更多" }));
    settle(2000);
    // Twelve characters, of which the last is dropped. Letters stay, as this field limits the
    // length but not the kind of character.
    harness::typeText(page->codeText(), "12345abcdef9");
    EXPECT_EQ(page->codeText()->text(), "12345abcdef");
    EXPECT_EQ(textHuds(), QStringList({ "不能输入更多" }));
}

TEST_F(SmsPageTest, ChecksRefuseBeforeAnythingIsSent)
{
    RegisterVC* page = openForget(false);
    ASSERT_TRUE(page);
    // Opening the page may have left requests in the log; from here on it must stay empty until
    // the end of the test.
    server().clearLog();

    // The code button: an empty number, and a number of the wrong form, which is never sent.
    const struct {
        const char* phone;
        const char* text;
    } codeCases[] = { { "", "手机号码不能为空" }, { "138", "您输入的手机号码格式不正确" },
        { "23800000001", "您输入的手机号码格式不正确" } };
    for (const auto& c : codeCases) {
        SCOPED_TRACE(c.phone);
        typeInto(page->telText(), c.phone);
        // Lets the HUD of the row before go away, so that exactly one text is showing after the
        // tap.
        settle(2000);
        harness::tap(page->getCodeBtn());
        EXPECT_EQ(textHuds(), QStringList({ QString::fromUtf8(c.text) }));
        // The button rests half a second after every tap.
        EXPECT_FALSE(page->getCodeBtn()->isEnabled());
        settle(RegisterVC::kCodeButtonPauseMs);
        EXPECT_TRUE(page->getCodeBtn()->isEnabled());
    }

    // Next, in the order of its checks; a code typed before any code was asked for in this run.
    const struct {
        const char* phone;
        const char* code;
        const char* text;
    } nextCases[] = { { "", "123456", "手机号不能为空" }, { "13800000001", "", "验证码不能为空" },
        { "13800000001", "123456", "尚未获取验证码" } };
    // No code has been asked for in any of these rows, yet the first two report the empty field.
    // That shows the field checks come before the check of the mark, which only the third row
    // reaches.
    for (const auto& c : nextCases) {
        SCOPED_TRACE(c.text);
        typeInto(page->telText(), c.phone);
        typeInto(page->codeText(), c.code);
        settle(2000);
        harness::tap(page->nextBtn());
        EXPECT_EQ(textHuds(), QStringList({ QString::fromUtf8(c.text) }));
    }
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(server().paths(), QStringList());
    // Refused taps on the code button must not set the mark, or a later Next would get past the
    // check for it.
    EXPECT_FALSE(RegisterVC::codeRequested());
}

// A code answer at T: the countdown shows at once and T + 1 s is saved; it pauses while the page is
// covered and resumes from the saved time; after a minute the button is back. A new run of the app
// resumes the countdown on a new page, but the code of the earlier run does not count.
TEST_F(SmsPageTest, CountdownResumesFromTheSavedFirstFiring)
{
    RegisterVC* page = openForget(false);
    ASSERT_TRUE(page);
    requestCode(page, "13800000001");
    // Read straight after the answer was handled. The exact comparison with T + 1000 below relies
    // on the clock standing still in between.
    const qint64 T = Services::clock().nowMs();
    EXPECT_EQ(countdownText(page), "(60秒)后重发");
    EXPECT_TRUE(page->getCodeBtn()->isHidden());
    EXPECT_EQ(unnamedControls(window()), QStringList());
    EXPECT_EQ(savedDate("forgetDate").toMSecsSinceEpoch(), T + 1000);
    EXPECT_FALSE(Services::defaults().contains("regDate"));
    harness::screenshot(window(), QStringLiteral("sms_countdown"));

    advance(10000);
    // The first firing at T + 1 s shows 59, so the tenth, at T + 10 s, shows 50.
    EXPECT_EQ(countdownText(page), "(50秒)后重发");
    auto* cover = new BaseViewController;
    loginStack()->pushViewController(cover, false);
    EXPECT_FALSE(page->isCountingDown());
    advance(20000);
    EXPECT_EQ(countdownText(page), "(50秒)后重发") << "paused while covered";
    loginStack()->popViewController(false);
    // It is now T + 30 s, which is 29 s after the saved first firing, and 60 - 29 = 31. The
    // resumed countdown therefore shows one more than an uninterrupted one would.
    EXPECT_EQ(countdownText(page), "(31秒)后重发");
    // T + 58 s, so 31 - 28 = 3. Two seconds later it shows 1, and the firing at T + 61 s brings
    // the button back.
    advance(28000);
    EXPECT_EQ(countdownText(page), "(3秒)后重发");
    advance(2000);
    EXPECT_EQ(countdownText(page), "(1秒)后重发");
    advance(1000);
    EXPECT_EQ(countdownText(page), QString());
    EXPECT_FALSE(page->getCodeBtn()->isHidden());
    EXPECT_TRUE(page->getCodeBtn()->isEnabled());
    EXPECT_EQ(page->getCodeBtn()->title(), "获取验证码");

    // Covered for more than the minute: the page shows the button at once when it comes back.
    requestCode(page, "13800000001");
    loginStack()->pushViewController(new BaseViewController, false);
    // 70 s is past the whole countdown, so there is nothing left to resume when the cover goes.
    advance(70000);
    loginStack()->popViewController(false);
    EXPECT_EQ(countdownText(page), QString());
    EXPECT_FALSE(page->getCodeBtn()->isHidden());

    // A new run within the minute of a code.
    requestCode(page, "13800000001");
    advance(4000);
    // Stands for a restart of the app: the mark is lost with the old run, while the saved date
    // stays in the defaults.
    RegisterVC::resetCodeRequestedMark();
    AppDelegate::shared().setLoginRootView();
    settle(1000);
    RegisterVC* fresh = openForget(false);
    ASSERT_TRUE(fresh);
    // 4 s and the settled second make 5 s since the code, or 4 s since the saved first firing: 60
    // - 4 = 56.
    EXPECT_EQ(countdownText(fresh), "(56秒)后重发");
    EXPECT_TRUE(fresh->getCodeBtn()->isHidden());
    typeInto(fresh->telText(), "13800000001");
    // This is the code that was really sent, so the refusal below comes from the missing mark and
    // not from a wrong code.
    typeInto(fresh->codeText(), sms.value("13800000001"));
    settle(2000);
    server().clearLog();
    harness::tap(fresh->nextBtn());
    EXPECT_EQ(textHuds(), QStringList({ "尚未获取验证码" }));

    // The registration keeps its own time.
    AppDelegate::shared().setLoginRootView();
    settle(1000);
    RegisterVC* registration = openClinicRegistration();
    ASSERT_TRUE(registration);
    // The minute of the forgotten password is still running here. The button shows all the same,
    // because the registration looks at its own date.
    EXPECT_EQ(countdownText(registration), QString());
    requestCode(registration, "13700000000");
    EXPECT_EQ(savedDate("regDate").toMSecsSinceEpoch(), Services::clock().nowMs() + 1000);
}

TEST_F(SmsPageTest, WrongCodeIsRefusedAndAnEditedNumberIsCaughtOnTheAnswer)
{
    RegisterVC* page = openForget(false);
    ASSERT_TRUE(page);
    requestCode(page, "13800000001");
    // The countdown follows the app's answer and the code arrives through the outlet, so the test
    // waits for the code separately before it reads the map.
    ASSERT_TRUE(harness::waitUntil([&] { return sms.contains("13800000001"); }));
    settle(2000);
    // Picks a code that is certain to be wrong: "000000", or "000001" should the service have sent
    // just that.
    const QString wrong = sms.value("13800000001") == "000000" ? "000001" : "000000";
    enterCode(page, wrong);
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("验证码错误")); }));
    // Waits longer than the delay before the next screen, so a page pushed by mistake would be on
    // top by now.
    settle(RegisterVC::kNextScreenDelayMs + 1000);
    EXPECT_EQ(top(), page);

    // The number edited after the code went out: the verification's answer says so.
    typeInto(page->telText(), "138");
    enterCode(page, sms.value("13800000001"));
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("您输入的手机号码格式不正确")); }));
    settle(RegisterVC::kNextScreenDelayMs + 1000);
    EXPECT_EQ(top(), page);
}

// Doctor and manager reset their passwords on their own paths; the reset carries the verified code
// and its id, and both land on a new doctor's log-in screen, where the new password works.
TEST_F(SmsPageTest, ResetRunsOnTheRolesPathsAndEndsOnTheDoctorsLogIn)
{
    // The paths are compared letter by letter with the recorded ones, so their spelling here has
    // to match what the app sends.
    const struct {
        bool fromManager;
        const char* phone;
        const char* verifyPath;
        const char* setPath;
        const char* main;
    } cases[] = {
        { false, "13800000001", "/api/doctor/verfity-code", "/api/doctor/set-pwd", "doctor-main" },
        { true, "13800000002", "/api/clinic/verfity-code", "/api/clinic/set-pwd", "manager-main" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        AppDelegate::shared().setLoginRootView();
        // Past the countdown of an earlier code.
        settle(RegisterVC::kCountdownSeconds * 1000);
        RegisterVC* page = openForget(c.fromManager);
        ASSERT_TRUE(page);
        // Cleared after the page is open, so the list below holds this pass's three requests and
        // at(0) finds the right ones.
        server().clearLog();
        verifyNumber(page, c.phone);
        auto* reset = qobject_cast<ForgetDetaiVC*>(top());
        // A failed ASSERT inside verifyNumber ends that helper but not the test, so this check is
        // what stops a pass that never reached the reset page.
        ASSERT_TRUE(reset);
        EXPECT_EQ(reset->title(), "重置密码");
        EXPECT_EQ(reset->mobileNum(), c.phone);
        EXPECT_EQ(unnamedControls(window()), QStringList());
        if (!c.fromManager) {
            settle(2000);
            harness::screenshot(window(), QStringLiteral("sms_reset"));
        }

        typeInto(reset->oripwdF(), "fresh123");
        typeInto(reset->verifypwdF(), "fresh123");
        harness::tap(reset->comitBtn());
        ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("设置成功")); }));
        settle(ForgetDetaiVC::kLoginRootDelayMs + 100);
        // The reset replaces the root, so the stack is fetched anew. A count of 1 means that
        // neither the SMS page nor the reset page is left under the log-in.
        ASSERT_TRUE(loginStack());
        EXPECT_EQ(loginStack()->count(), 1);
        EXPECT_TRUE(doctorLogin());

        // The complete list: one code, one verification and one reset, with nothing repeated and
        // nothing sent on the other role's paths.
        EXPECT_EQ(server().paths(), QStringList({ "/api/sms/code", c.verifyPath, c.setPath }));
        const standin::RecordedRequest code = server().requestsTo("/api/sms/code").at(0);
        EXPECT_EQ(code.keys(), QStringList({ "mobile", "type", "ver" }));
        EXPECT_EQ(code.field("mobile"), c.phone);
        EXPECT_EQ(code.field("type"), "2");
        const standin::RecordedRequest verify = server().requestsTo(c.verifyPath).at(0);
        EXPECT_EQ(verify.keys(), QStringList({ "id", "mobile", "code", "ver" }));
        EXPECT_EQ(verify.field("mobile"), c.phone);
        EXPECT_EQ(verify.field("code"), sms.value(c.phone));
        // The id is chosen by the service, so the test cannot know it beforehand. It takes the one
        // sent with the verification and expects the same in the reset.
        const QString id = verify.field("id");
        EXPECT_FALSE(id.isEmpty());
        const standin::RecordedRequest set = server().requestsTo(c.setPath).at(0);
        EXPECT_EQ(set.keys(), QStringList({ "mobile", "pwd", "code", "id", "ver" }));
        EXPECT_EQ(set.field("mobile"), c.phone);
        EXPECT_EQ(set.field("pwd"), "fresh123");
        EXPECT_EQ(set.field("code"), sms.value(c.phone));
        EXPECT_EQ(set.field("id"), id);

        LoginScreen* login = c.fromManager ? static_cast<LoginScreen*>(openManagerLogin()) : doctorLogin();
        ASSERT_TRUE(login);
        // Logging in with the new password shows that the service really changed it, beyond the
        // success text on the page.
        logIn(login, c.phone, "fresh123");
        ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == c.main; }));
    }
}

// Checks of the reset in their order, each in an alert with nothing sent; a new password must be one
// the log-in accepts. Without a verified code the service refuses, and the page says why.
TEST_F(SmsPageTest, ResetChecksItsPasswordsAndNeedsTheCode)
{
    // The page is pushed directly, without a verified code or its id, so the local checks can be
    // tried first and the service's refusal last.
    auto* reset = new ForgetDetaiVC;
    reset->setMobileNum("13800000001");
    reset->setDocOrManager(RegisterVC::kDoctor);
    loginStack()->pushViewController(reset, false);
    settle(100);
    EXPECT_EQ(reset->oripwdF()->placeholderText(), "新密码(请输入6-20位数字或字母)");
    EXPECT_EQ(reset->verifypwdF()->placeholderText(), "确认新密码(请输入6-20位数字或字母)");
    EXPECT_EQ(reset->oripwdF()->echoMode(), QLineEdit::Password);
    server().clearLog();

    // The rows fix the order of the checks. "abc123" with "abc12" differs and is also too short in
    // the second field, and the length text wins, so the comparison comes last. Six spaces and
    // "abc!@#" have a valid length but fail on their characters.
    const struct {
        const char* password;
        const char* repeated;
        const char* text;
    } cases[] = {
        { "", "abc123", "密码不能为空" },
        { "abc123", "", "密码不能为空" },
        { "abc12", "abc12", "请设置6到20位的密码" },
        { "abcdefghij0123456789x", "abcdefghij0123456789x", "请设置6到20位的密码" },
        { "abc123", "abc12", "请设置6到20位的密码" },
        { "      ", "      ", "请设置6到20位的密码" },
        { "abc!@#", "abc!@#", "请设置6到20位的密码" },
        { "abc123", "abc124", "两次输入的密码不一致" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        typeInto(reset->oripwdF(), QString::fromUtf8(c.password));
        typeInto(reset->verifypwdF(), QString::fromUtf8(c.repeated));
        harness::tap(reset->comitBtn());
        // takeAlert also dismisses the alert, so the next row starts without one. It returns an
        // empty text if no alert came, which fails the comparison.
        EXPECT_EQ(takeAlert(), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(server().paths(), QStringList());

    // Exactly 20 characters, the longest password allowed, so this one passes the checks and is
    // sent.
    typeInto(reset->oripwdF(), "abcdefghij0123456789");
    typeInto(reset->verifypwdF(), "abcdefghij0123456789");
    harness::tap(reset->comitBtn());
    ASSERT_TRUE(waitForRequest("/api/doctor/set-pwd"));
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("请先验证手机号码")); }));
    // Waits out the delay after which a successful reset would go to the log-in, to show that the
    // refused one stays on the page with its text kept.
    settle(ForgetDetaiVC::kLoginRootDelayMs + 100);
    EXPECT_EQ(top(), reset);
    EXPECT_EQ(reset->oripwdF()->text(), "abcdefghij0123456789");
}

// Answers without a record to verify against, and a refused code request.
class SmsScriptedTest : public SmsTest {
protected:
    // Leaves out useDemoSms, so `sms` stays empty and the tests type fixed codes. The answers they
    // depend on are set with server().on.
    void SetUp() override
    {
        SmsTest::SetUp();
        launch();
    }
};

TEST_F(SmsScriptedTest, NextWithoutACodeRecordSaysTheNetworkIsSlow)
{
    for (const qint64 role : { RegisterVC::kDoctor, RegisterVC::kManager }) {
        SCOPED_TRACE(role);
        AppDelegate::shared().setLoginRootView();
        // SetUp runs once for both roles. Without this reset the second pass would find the mark
        // already set, and requestCode with `sent` false would not wait for the refusal.
        RegisterVC::resetCodeRequestedMark();
        RegisterVC* page = pushSmsPage(RegisterVC::kForgottenPassword, role);
        ASSERT_TRUE(page);

        // Refused: the service's text, no countdown, yet a code has been asked for.
        server().on("/api/sms/code", Answer::envelope(QJsonValue::Undefined, 400, "发送太频繁"));
        requestCode(page, "13800000001", false);
        ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("发送太频繁")); }));
        EXPECT_EQ(countdownText(page), QString());
        EXPECT_FALSE(Services::defaults().contains("forgetDate"));

        // Sent, but the answer carries no record.
        server().on("/api/sms/code", Answer::envelope(QJsonValue::Undefined));
        settle(2000);
        // The answer reports success, so the countdown starts although there is no record in it.
        requestCode(page, "13800000001");
        settle(2000);
        // Drops the code requests, so the empty list below shows that Next gave up without sending
        // a verification.
        server().clearLog();
        enterCode(page, "123456");
        EXPECT_EQ(textHuds(), QStringList({ "网络过慢，请稍候重试" }));
        EXPECT_TRUE(waitForServerIdle());
        EXPECT_EQ(server().paths(), QStringList());
        // Otherwise the next role's page would resume this countdown with its code button hidden,
        // and the check that a refusal saves no date would fail.
        Services::defaults().removeObjectForKey("forgetDate");
    }
}

TEST_F(SmsScriptedTest, ASecondTapOnNextOpensOneScreen)
{
    server().on("/api/sms/code", Answer::envelope(QJsonObject { { "id", 7 } }));
    server().on("/api/doctor/verfity-code", Answer::envelope(QJsonValue::Undefined));
    RegisterVC* page = pushSmsPage(RegisterVC::kForgottenPassword, RegisterVC::kDoctor);
    ASSERT_TRUE(page);
    requestCode(page, "13800000001");
    enterCode(page, "123456");
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("验证成功")); }));
    // The second tap falls into the delay between the success text and the next screen, when the
    // page is still showing.
    harness::tap(page->nextBtn());
    settle(RegisterVC::kNextScreenDelayMs + 400);
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(server().requestsTo("/api/doctor/verfity-code").size(), 1);
    // The log-in, the SMS page and one reset page. A second push would make it 4.
    EXPECT_EQ(loginStack()->count(), 3);
    EXPECT_TRUE(qobject_cast<ForgetDetaiVC*>(top()));
}

// The fields edited while the verification is on its way: the next page gets what was verified.
TEST_F(SmsScriptedTest, NextScreenGetsTheNumberAndCodeThatWereVerified)
{
    server().on("/api/sms/code", Answer::envelope(QJsonObject { { "id", 7 } }));
    Answer verified = Answer::envelope(QJsonValue::Undefined);
    // Holds the answer back for 300 ms, which leaves time to edit the fields while the
    // verification is under way.
    verified.delayMs = 300;
    server().on("/api/doctor/verfity-code", verified);
    RegisterVC* page = pushSmsPage(RegisterVC::kForgottenPassword, RegisterVC::kDoctor);
    ASSERT_TRUE(page);
    requestCode(page, "13800000001");
    enterCode(page, "123456");
    // The edits must wait until the request has reached the server; made earlier, they could end
    // up in the verification itself.
    ASSERT_TRUE(waitForRequest("/api/doctor/verfity-code"));
    typeInto(page->telText(), "13800000009");
    typeInto(page->codeText(), "654321");
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("验证成功")); }));
    settle(RegisterVC::kNextScreenDelayMs + 400);
    auto* reset = qobject_cast<ForgetDetaiVC*>(top());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->mobileNum(), "13800000001");

    server().on("/api/doctor/set-pwd", Answer::envelope(QJsonValue::Undefined));
    typeInto(reset->oripwdF(), "fresh123");
    typeInto(reset->verifypwdF(), "fresh123");
    harness::tap(reset->comitBtn());
    ASSERT_TRUE(waitForRequest("/api/doctor/set-pwd"));
    const standin::RecordedRequest set = server().requestsTo("/api/doctor/set-pwd").at(0);
    EXPECT_EQ(set.field("mobile"), "13800000001");
    // The reset carries the verified "123456" and not the "654321" typed later. The id, a number 7
    // in the scripted answer, is compared as text.
    EXPECT_EQ(set.field("code"), "123456");
    EXPECT_EQ(set.field("id"), "7");
}

} // namespace
} // namespace logintest
