/*
 * Covers registration from the SMS code to the agreement screen or to the role's log-in. After the
 * code is verified, the detail page takes name and password, creates the account, fetches a token
 * and asks for a judgement of the number's roles; that judgement decides where the user goes. The
 * first fixture runs this against the demo service, the second scripts the answers and opens the
 * detail page directly with a ready SMS proof. Within a test the table rows share one server and
 * one set of stored defaults, so each pass goes back to the log-in screens and the logs and
 * answers are reset where a row depends on them.
 */
#include "SmsFixture.h"

#include "Controllers/Utils/Screens/WebViewController.h"
#include "Platform/ui/Image.h"

#include <QClipboard>
#include <QInputMethodEvent>

namespace logintest {
namespace {

// Null when another screen is on top, for example because the code was not accepted; callers
// assert on it.
RegisterDetailVC* detailPage(platform::ViewController* top)
{
    return qobject_cast<RegisterDetailVC*>(top);
}

// Compares the pixels of the two images, so the tick is judged by what the button shows and not by
// the page's own flag.
bool registrationShowsImage(platform::Button* button, const char* name)
{
    return button->backgroundImage().toImage() == platform::imageNamed(QString::fromLatin1(name)).toImage();
}

// The registration against the demo service: SMS page, name and password, grant, judgement and the
// agreement screen, for a manager (from "注册云诊所") and a doctor.
class RegistrationTest : public SmsTest {
protected:
    void SetUp() override
    {
        SmsTest::SetUp();
        useDemoSms();
        launch();
    }

    // From the log-in screens to the name-and-password page, the code verified.
    RegisterDetailVC* reachDetail(qint64 role, const QString& phone)
    {
        // An earlier row may have ended on the agreement screen or in a main UI, so each pass
        // starts by going back.
        AppDelegate::shared().setLoginRootView();
        // Past the countdown of an earlier code.
        settle(RegisterVC::kCountdownSeconds * 1000);
        // The two roles enter by different routes: the manager through the clinic registration,
        // the doctor through an SMS page pushed directly.
        RegisterVC* page = role == RegisterVC::kManager ? openClinicRegistration()
                                                        : pushSmsPage(RegisterVC::kRegistration, RegisterVC::kDoctor);
        if (!page)
            return nullptr;
        verifyNumber(page, phone);
        return detailPage(top());
    }

    void registerWith(RegisterDetailVC* page, const QString& name, const QString& password)
    {
        typeInto(page->nameField(), name);
        typeInto(page->inputFld(), password);
        harness::tap(page->submitBtn());
    }
};

TEST_F(RegistrationTest, EachRoleAndAccountReachesItsAgreement)
{
    // The typed name is the same in each row, but a number that already has an account gets its
    // holder's name on the agreement screen. The status depends on the role and the account: a new
    // doctor gives 0, a new manager 5, a doctor's number registering as manager 10, and a
    // manager's number registering as doctor 15.
    const struct {
        qint64 role;
        const char* phone;
        const char* verifyPath;
        const char* type;
        const char* client;
        int status;
        QString realName;
    } cases[] = {
        { 101, "13800000001", "/api/clinic/verfity-code", "1", "qrv_manager", 10, "李明" },
        { 100, "13700000001", "/api/doctor/verfity-code", "2", "qrv_doctor", 0, "赵六" },
        { 100, "13800000002", "/api/doctor/verfity-code", "2", "qrv_doctor", 15, "王芳" },
        // Last: it goes on to create the clinic.
        { 101, "13700000000", "/api/clinic/verfity-code", "1", "qrv_manager", 5, "赵六" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        // Cleared before the SMS page is opened, because the expected paths include the SMS code
        // and its verification.
        server().clearLog();
        RegisterDetailVC* page = reachDetail(c.role, c.phone);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->mobileNum(), c.phone);
        EXPECT_EQ(page->docOrManager(), c.role);
        EXPECT_EQ(unnamedControls(window()), QStringList());
        if (c.status == 5) {
            settle(2000);
            harness::screenshot(window(), QStringLiteral("register_detail"));
        }

        registerWith(page, "赵六", "abc123");
        ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<AgreementVC*>(top()) != nullptr; }))
            << server().paths().join(' ').toStdString() << textHuds().join(' ').toStdString();
        auto* agreement = qobject_cast<AgreementVC*>(top());
        EXPECT_EQ(agreement->status(), c.status);
        EXPECT_EQ(agreement->realName(), std::optional<QString>(c.realName));
        EXPECT_EQ(agreement->telNumber(), c.phone);
        EXPECT_EQ(agreement->userPwd(), "abc123");

        // The order matters: the account must exist before a token can be granted for it, and the
        // judgement comes last.
        EXPECT_EQ(server().paths(),
            QStringList({ "/api/sms/code", c.verifyPath, "/api/user/set-name-pwd", "/oauth/auth", "/api/user/judge" }));
        EXPECT_EQ(server().requestsTo("/api/sms/code").at(0).field("type"), "1");
        const standin::RecordedRequest verify = server().requestsTo(c.verifyPath).at(0);
        const standin::RecordedRequest created = server().requestsTo("/api/user/set-name-pwd").at(0);
        EXPECT_EQ(created.keys(), QStringList({ "mobile", "name", "pwd", "type", "device_id", "code", "id", "ver" }));
        EXPECT_EQ(created.field("mobile"), c.phone);
        EXPECT_EQ(created.field("name"), "赵六");
        EXPECT_EQ(created.field("pwd"), "abc123");
        EXPECT_EQ(created.field("type"), c.type);
        EXPECT_EQ(created.field("device_id"), "reg-0001");
        // The code and id are those of the verification request, carried over from the SMS page to
        // the detail page as proof of the number.
        EXPECT_EQ(created.field("code"), verify.field("code"));
        EXPECT_EQ(created.field("id"), verify.field("id"));
        const standin::RecordedRequest grant = server().requestsTo("/oauth/auth").at(0);
        EXPECT_EQ(grant.field("client_id"), c.client);
        EXPECT_EQ(grant.field("username"), c.phone);
        EXPECT_EQ(grant.field("password"), "abc123");

        // The token without an expiry, and the manager flag of the judgement.
        EXPECT_FALSE(defaults().stringForKey("userToken").isEmpty());
        EXPECT_FALSE(defaults().contains("userTokenTime"));
        // Only the row with status 15 has a number that is a manager already; the new clinic still
        // counts as none at this point.
        EXPECT_EQ(defaults().stringForKey("k_isManager_role"), c.status == 15 ? "1" : "0");
        EXPECT_FALSE(defaults().contains("personType"));

        // A new clinic goes on to the manager's main UI.
        if (c.status == 5) {
            // For a new clinic the agreement's button leads into the main UI, which is why this
            // row must be the last.
            harness::tap(agreement->submitBtn());
            ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "manager-main"; }));
            EXPECT_EQ(defaults().stringForKey("name"), c.phone);
        }
    }
}

// The number's account already has the role being registered: "注册成功", then the user is sent to
// the role's log-in, where the new password works.
TEST_F(RegistrationTest, AnAccountHoldingTheRoleIsSentToLogIn)
{
    // The mirror of the rows above: here each number registers the role it already has.
    const struct {
        qint64 role;
        const char* phone;
        bool managerOnTop;
        const char* main;
    } cases[] = {
        { 101, "13800000002", true, "manager-main" },
        { 100, "13800000001", false, "doctor-main" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        RegisterDetailVC* page = reachDetail(c.role, c.phone);
        ASSERT_TRUE(page);
        registerWith(page, "赵六", "abc123");
        ASSERT_TRUE(harness::waitUntil([] { return statusHudText() == "该账号已开通此身份，请直接登录"; }));
        EXPECT_TRUE(textHuds().contains("注册成功"));
        // Waits past the delay after which the page gives way to the log-in screens.
        settle(RegisterDetailVC::kLoginRootDelayMs + 100);
        ASSERT_TRUE(loginStack());
        // The doctor's log-in is always the bottom screen; for a manager the manager's log-in is
        // pushed over it, which makes two.
        EXPECT_EQ(loginStack()->count(), c.managerOnTop ? 2 : 1);
        EXPECT_TRUE(qobject_cast<KDWLoginVC*>(loginStack()->viewControllers().value(0)));
        LoginScreen* login = qobject_cast<LoginScreen*>(top());
        ASSERT_TRUE(login);
        EXPECT_EQ(login->senderEnter(), c.role);
        logIn(login, c.phone, "abc123");
        ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == c.main; }));
    }
}

TEST_F(RegistrationTest, NameHoldsFifteenCharactersAndChecksComeInOrder)
{
    // Opened without an SMS proof, which is enough here because each check below stops before a
    // request.
    auto* page = new RegisterDetailVC;
    page->setMobileNum("13700000000");
    page->setDocOrManager(RegisterVC::kManager);
    loginStack()->pushViewController(page, false);
    settle(100);
    EXPECT_EQ(page->title(), "注册");
    EXPECT_EQ(page->nameField()->property("tag").toInt(), 100);
    EXPECT_EQ(page->inputFld()->property("tag").toInt(), 101);
    EXPECT_EQ(page->nameField()->placeholderText(), "真实姓名");
    EXPECT_EQ(page->inputFld()->placeholderText(), "设置密码(请输入6-20位数字或字母)");
    EXPECT_EQ(page->inputFld()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->submitBtn()->geometry(), QRect(10, 150, 355, 44));

    // Typing and pasting stop at 15 characters.
    const QString fifteen = QStringLiteral("一二三四五六七八九十甲乙丙丁戊");
    // Sixteen characters typed one by one: the first fifteen stay, and the last is dropped with a
    // single HUD.
    typeChars(page->nameField(), fifteen + QStringLiteral("己"));
    EXPECT_EQ(page->nameField()->text(), fifteen);
    EXPECT_EQ(textHuds(), QStringList({ "不能输入更多" }));
    // The HUD has to be gone before the next part, which again expects exactly one.
    settle(2000);
    // One character and a paste of fifteen make sixteen. Such a paste is refused as a whole, not
    // shortened, so the field keeps its single character.
    page->nameField()->setText(QStringLiteral("王"));
    QApplication::clipboard()->setText(fifteen);
    page->nameField()->setFocus();
    page->nameField()->end(false);
    QTest::keyClick(page->nameField(), Qt::Key_V, Qt::ControlModifier);
    harness::processEvents();
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("王"));
    EXPECT_EQ(textHuds(), QStringList({ "不能输入更多" }));
    settle(2000);

    // An input method's text beyond the limit is cut to 15.
    page->nameField()->setText(QStringLiteral("王"));
    // An input method commits its text in one event and not as key presses. Here 17 characters
    // follow the one in the field, and of the 18 the first 15 remain.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("欧阳一二三四五六七八九十甲乙丙丁戊"));
    QApplication::sendEvent(page->nameField(), &commit);
    harness::processEvents();
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("王欧阳一二三四五六七八九十甲乙"));
    EXPECT_EQ(textHuds(), QStringList({ "不能输入更多" }));

    server().clearLog();
    // A name of blanks counts as empty. The passwords lie just outside the range, with 5 and 21
    // characters; the last has six, but they are punctuation.
    const struct {
        const char* name;
        const char* password;
        const char* text;
    } cases[] = {
        { "", "abc123", "姓名不能为空" },
        { "   ", "abc123", "姓名不能为空" },
        { "赵六", "", "密码不能为空" },
        { "赵六", "abc12", "请设置6到20位的密码" },
        { "赵六", "abcdefghij0123456789x", "请设置6到20位的密码" },
        { "赵六", "!@#$%^", "请设置6到20位的密码" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        registerWith(page, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(takeAlert(), QString::fromUtf8(c.text));
    }
    // A request sent by mistake gets time to reach the log before the log is compared with an
    // empty list.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(server().paths(), QStringList());
}

TEST_F(RegistrationTest, TickBelongsToTheScreenAndTheLinkOpensTheRolesAgreement)
{
    for (const qint64 role : { RegisterVC::kManager, RegisterVC::kDoctor }) {
        SCOPED_TRACE(role);
        auto* page = new RegisterDetailVC;
        page->setMobileNum("13700000000");
        page->setDocOrManager(role);
        loginStack()->pushViewController(page, false);
        settle(100);
        // Every new page starts ticked with "注册" enabled, whatever the last one was left at.
        EXPECT_TRUE(page->isAgreed());
        EXPECT_TRUE(registrationShowsImage(page->markBtn(), "checked"));
        EXPECT_TRUE(page->submitBtn()->isEnabled());
        harness::tap(page->markBtn());
        EXPECT_TRUE(registrationShowsImage(page->markBtn(), "check"));
        EXPECT_FALSE(page->submitBtn()->isEnabled());
        // Ticks the box again and then unticks it, so this page too is left unticked. The doctor's
        // page that follows would start unticked if the state were shared between pages.
        if (role == RegisterVC::kManager) {
            harness::tap(page->markBtn());
            EXPECT_TRUE(registrationShowsImage(page->markBtn(), "checked"));
            EXPECT_TRUE(page->submitBtn()->isEnabled());
            harness::tap(page->markBtn());
        }

        // The link must work while the box is unticked, since users read the agreement before they
        // accept it.
        harness::tap(page->protocolBtn());
        settle(400);
        auto* web = qobject_cast<WebViewController*>(top());
        ASSERT_TRUE(web);
        const bool doctor = role == RegisterVC::kDoctor;
        EXPECT_EQ(web->title(), doctor ? "医生服务协议" : "管理员服务协议");
        EXPECT_EQ(
            web->webUrlString(), server().baseUrl() + (doctor ? "/help/doctor-agreement" : "/help/broker-agreement"));
        // The first pop closes the agreement and the second the registration page, so the next
        // role starts from the log-in screen.
        loginStack()->popViewController(false);
        loginStack()->popViewController(false);
        settle(100);
    }
}

// Answers the demo service never gives: a refused creation, a failed grant or judgement, and the
// holder's name as null or missing.
class RegistrationScriptedTest : public SmsTest {
protected:
    void SetUp() override
    {
        SmsTest::SetUp();
        server().on("/api/user/set-name-pwd", Answer::envelope(QJsonValue::Undefined));
        // The grant does name a lifetime, so a missing userTokenTime later means that the page
        // leaves it out on purpose.
        server().on("/oauth/auth",
            Answer::json({ { "access_token", "tok-r" }, { "expires_in", "7200" }, { "token_type", "Bearer" } }));
        launch();
        // An earlier account's expiry must not stay behind.
        defaults().setObject("userTokenTime", QDateTime::fromMSecsSinceEpoch(harness::startOfTestTimeMs() + 3600000));
    }

    // Replaces whatever the last row left with a new page and gives it an SMS proof directly, so
    // no SMS requests are needed.
    RegisterDetailVC* openPage()
    {
        AppDelegate::shared().setLoginRootView();
        settle(1000);
        auto* page = new RegisterDetailVC;
        page->setMobileNum("13700000000");
        page->setDocOrManager(RegisterVC::kManager);
        page->setSmsProof({ "123456", 9 });
        loginStack()->pushViewController(page, false);
        settle(100);
        return page;
    }
};

TEST_F(RegistrationScriptedTest, HoldersNameIsTheServicesOrTheTypedOneWhenNull)
{
    // A null name falls back to the typed one, a missing key gives no name at all, and a text is
    // taken as it is. Null and missing must therefore stay distinct on the way to the agreement
    // screen.
    const struct {
        QJsonValue realname; // undefined: the key is missing
        std::optional<QString> expected;
    } cases[] = {
        { QJsonValue::Null, QStringLiteral("赵六") },
        { QJsonValue::Undefined, std::nullopt },
        { QStringLiteral("钱七"), QStringLiteral("钱七") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.value_or("none").toStdString());
        // With neither role held, the judgement leads on to the agreement screen instead of the
        // log-in.
        QJsonObject data { { "doctor", 0 }, { "manager", 0 } };
        if (!c.realname.isUndefined())
            data.insert("realname", c.realname);
        server().on("/api/user/judge", Answer::envelope(data));
        RegisterDetailVC* page = openPage();
        typeInto(page->nameField(), "赵六");
        typeInto(page->inputFld(), "abc123");
        harness::tap(page->submitBtn());
        ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<AgreementVC*>(top()) != nullptr; }));
        EXPECT_EQ(qobject_cast<AgreementVC*>(top())->realName(), c.expected);
        EXPECT_EQ(defaults().stringForKey("userToken"), "tok-r");
        // The expiry stored in SetUp is removed by the first row; the later rows show that none is
        // written again.
        EXPECT_FALSE(defaults().contains("userTokenTime"));
    }
}

TEST_F(RegistrationScriptedTest, RefusalsLeaveThePageAsItWas)
{
    Answer cut;
    cut.cutConnection = true;
    // The service's own text is shown only when it refuses the creation and gives one. An empty
    // text, a cut connection and a refused judgement, even one with a text, all give the general
    // network message.
    const struct {
        const char* path;
        Answer answer;
        const char* text;
    } cases[] = {
        { "/api/user/set-name-pwd", Answer::envelope(QJsonValue::Undefined, 400, "验证码已失效"), "验证码已失效" },
        { "/api/user/set-name-pwd", Answer::envelope(QJsonValue::Undefined, 500, ""), "网络过慢，请稍候重试" },
        { "/oauth/auth", cut, "网络过慢，请稍候重试" },
        { "/api/user/judge", Answer::envelope(QJsonValue::Undefined, 400, "账号异常"), "网络过慢，请稍候重试" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Set before the row's answer, because the last row replaces this very one.
        server().on("/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 0 }, { "manager", 0 } }));
        server().on(c.path, c.answer);
        RegisterDetailVC* page = openPage();
        typeInto(page->nameField(), "赵六");
        typeInto(page->inputFld(), "abc123");
        // Cleared after the page is open, so the wait below can only be met by a request of this
        // tap.
        server().clearLog();
        harness::tap(page->submitBtn());
        ASSERT_TRUE(waitForRequest(c.path));
        ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains(QString::fromUtf8(c.text)); }));
        EXPECT_TRUE(waitForServerIdle());
        // The page and both entries survive, so the user can try again without typing anew.
        EXPECT_EQ(top(), page);
        EXPECT_EQ(page->nameField()->text(), "赵六");
        EXPECT_EQ(page->inputFld()->text(), "abc123");
        // Puts the working answers back. Otherwise the refused creation of the second row would
        // stop the third before it reached the grant. The judgement needs no reset here, as each
        // pass sets it at its start.
        server().on("/api/user/set-name-pwd", Answer::envelope(QJsonValue::Undefined));
        server().on("/oauth/auth",
            Answer::json({ { "access_token", "tok-r" }, { "expires_in", "7200" }, { "token_type", "Bearer" } }));
    }
}

} // namespace
} // namespace logintest
