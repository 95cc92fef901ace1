/*
 * Drives the password change page from typed text to the request it sends, and on through the
 * return to the log-in screens. Both tests first log a manager in, let that traffic end and push
 * the page, so the request log can be cleared before the part under test. One test walks the local
 * checks and shows that a rejected form sends nothing. The other follows a refusal and then a
 * success on the same page, and finally logs in with the new password.
 */
#include "SmsFixture.h"

#include "Controllers/Login/ModifyPwdVC.h"
#include "Platform/ui/TabBarController.h"

namespace logintest {
namespace {

// The password change of a signed-in user, against the demo service. Its opener, the settings
// screen, does not exist yet: the test pushes it on the main UI's selected tab.
class ModifyPwdTest : public SmsTest {
protected:
    void SetUp() override
    {
        SmsTest::SetUp();
        useDemoService();
        launch();
    }

    // Gives nullptr when the log-in page or the manager's main UI does not come up, so callers
    // assert on the result before touching the fields.
    ModifyPwdVC* openAsManager()
    {
        KDWMangerLoginVC* login = openManagerLogin();
        if (!login)
            return nullptr;
        logIn(login, "13800000002");
        if (!harness::waitUntil([&] { return mainUI() == "manager-main" && defaults().contains("loginEM"); }))
            return nullptr;
        // Requests the main UI starts on its own must be over before a caller clears the log, or
        // they would turn up among the page's requests.
        EXPECT_TRUE(waitForServerIdle());
        auto* drawer = qobject_cast<platform::DrawerController*>(root());
        auto* tabs = qobject_cast<platform::TabBarController*>(drawer->centerViewController());
        auto* tab = qobject_cast<platform::NavigationController*>(tabs->selectedViewController());
        auto* page = new ModifyPwdVC;
        tab->pushViewController(page, false);
        settle(1000);
        return page;
    }

    void fillIn(ModifyPwdVC* page, const QString& current, const QString& password, const QString& repeated)
    {
        typeInto(page->oripwdF(), current);
        typeInto(page->newpwdF(), password);
        typeInto(page->verifypwdF(), repeated);
    }
};

TEST_F(ModifyPwdTest, ChecksComeInOrderAndNewPasswordsFollowTheLogInRule)
{
    ModifyPwdVC* page = openAsManager();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "修改密码");
    EXPECT_EQ(page->saveBtn()->title(), "保存");
    for (LoginTextField* field : { page->oripwdF(), page->newpwdF(), page->verifypwdF() }) {
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(field->isClearButtonEnabled());
    }
    EXPECT_EQ(page->oripwdF()->placeholderText(), "当前密码");
    EXPECT_EQ(page->newpwdF()->placeholderText(), "新密码");
    EXPECT_EQ(page->verifypwdF()->placeholderText(), "确认新密码");
    EXPECT_EQ(unnamedControls(window()), QStringList());
    harness::screenshot(window(), QStringLiteral("modify_pwd"));
    server().clearLog();

    // Emptiness is checked first, then the length and characters, then equality. abc123 and abc12
    // differ, yet that row expects the length text because abc12 has five characters; abc123 and
    // abc124 both pass and reach the comparison.
    const struct {
        const char* current;
        const char* password;
        const char* repeated;
        const char* text;
    } cases[] = {
        { "", "", "", "密码不能为空" },
        { "demo1234", "abc123", "", "密码不能为空" },
        { "demo1234", "", "abc123", "密码不能为空" },
        { "demo1", "abc123", "abc123", "请设置6到20位的密码" },
        { "demo1234", "abc123", "abc12", "请设置6到20位的密码" },
        { "demo1234", "!@#$%^", "!@#$%^", "请设置6到20位的密码" },
        { "demo1234", "abc123", "abc124", "两次输入的密码不一致" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fillIn(page, QString::fromUtf8(c.current), QString::fromUtf8(c.password), QString::fromUtf8(c.repeated));
        harness::tap(page->saveBtn());
        // Counted before takeAlert, which has to leave no alert up for the next row to find
        // exactly one again.
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1);
        EXPECT_EQ(takeAlert(), QString::fromUtf8(c.text));
    }
    // The wait gives a request sent by mistake time to reach the log before it is read as empty.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(server().paths(), QStringList());

    // The current password is only measured: six punctuation marks go to the service.
    fillIn(page, "!@#$%^", "abc123", "abc123");
    harness::tap(page->saveBtn());
    ASSERT_TRUE(waitForRequest("/api/user/change-pwd"));
    EXPECT_EQ(server().requestsTo("/api/user/change-pwd").at(0).field("oldpwd"), "!@#$%^");
}

TEST_F(ModifyPwdTest, WrongCurrentPasswordKeepsTheFieldsAndAChangeStoresNothing)
{
    ModifyPwdVC* page = openAsManager();
    ASSERT_TRUE(page);
    server().clearLog();
    fillIn(page, "wrong123", "fresh123", "fresh123");
    harness::tap(page->saveBtn());
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("原密码错误")); }));
    // Waits past the delay after which a success returns to the log-in screens, so a refusal that
    // did the same would show in mainUI below.
    settle(ModifyPwdVC::kLoginRootDelayMs + 100);
    EXPECT_EQ(page->oripwdF()->text(), "wrong123");
    EXPECT_EQ(page->newpwdF()->text(), "fresh123");
    EXPECT_EQ(page->verifypwdF()->text(), "fresh123");
    EXPECT_EQ(mainUI(), "manager-main");

    const QString stored = defaultsFileText();
    const std::optional<QString> psw = keychain("psw");
    // Just the current password is retyped; the other two fields still hold fresh123, which the
    // request's newpwd confirms.
    typeInto(page->oripwdF(), "demo1234");
    harness::tap(page->saveBtn());
    ASSERT_TRUE(harness::waitUntil([] { return statusHudText() == "操作成功"; }));
    EXPECT_EQ(Services::statusHud().form(), platform::StatusHud::Form::Success);
    const standin::RecordedRequest change = server().requestsTo("/api/user/change-pwd").last();
    EXPECT_EQ(change.keys(), QStringList({ "access_token", "oldpwd", "newpwd", "ver" }));
    EXPECT_EQ(change.field("access_token"), defaults().stringForKey("userToken"));
    EXPECT_EQ(change.field("newpwd"), "fresh123");
    // The two waits straddle the delay: 100 ms before its end the main UI is still there, 100 ms
    // after it the log-in stack has replaced it.
    settle(ModifyPwdVC::kLoginRootDelayMs - 100);
    EXPECT_EQ(mainUI(), "manager-main");
    settle(200);
    ASSERT_TRUE(loginStack());
    EXPECT_EQ(loginStack()->count(), 1);
    EXPECT_TRUE(doctorLogin());
    // Both were read before the change, so equality means that neither the new password nor a
    // removed entry reached the defaults file or the keychain.
    EXPECT_EQ(defaultsFileText(), stored);
    EXPECT_EQ(keychain("psw"), psw);

    KDWMangerLoginVC* login = openManagerLogin();
    ASSERT_TRUE(login);
    logIn(login, "13800000002", "fresh123");
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "manager-main"; }));
}

} // namespace
} // namespace logintest
