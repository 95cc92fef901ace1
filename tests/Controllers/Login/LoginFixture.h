/*
 * Gives the log-in tests a launched app and short ways to reach its screens, act on them and read
 * back what was sent and stored. SetUp only prepares settings; a derived fixture first puts the
 * service's answers in place, by script or with useDemoService(), and then calls launch(), which
 * ends with an empty request log. The screen getters start from the window's current root on each
 * call, so they follow a change of root and give null or an empty text when the expected kind of
 * screen is not there.
 */
#pragma once

#include "App/AppDelegate.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Clinic/LeftViewController.h"
#include "Controllers/Clinic/ManagerLeftVC.h"
#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Login/KDWLoginVC.h"
#include "Controllers/Login/KDWMangerLoginVC.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Config.h"
#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/AccountTool.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

namespace logintest {

using platform::Services;
using standin::Answer;

// The visible buttons and text fields under the root that assistive technology finds no name for.
inline QStringList unnamedControls(QWidget* root)
{
    QStringList unnamed;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w)))
            continue;
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
        // A control without any accessible interface counts as unnamed too. The position is
        // relative to the control's parent, not to the window.
        if (!control || control->text(QAccessible::Name).isEmpty())
            unnamed << QStringLiteral("%1 at (%2, %3)").arg(w->metaObject()->className()).arg(w->x()).arg(w->y());
    }
    return unnamed;
}

// The app as a person starts it: launched through the application delegate, the launch hold over,
// the window showing its root, with the demo service's settings (client secrets, trial accounts).
class LoginTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        const QJsonObject config = standin::DemoService::fixture(QStringLiteral("app_config"));
        // Two levels become one key: doctor_client_secret in the group oauth is set as
        // oauth/doctor_client_secret. A value that is not a JSON string would be set as an empty
        // text.
        for (auto group = config.begin(); group != config.end(); ++group) {
            const QJsonObject values = group.value().toObject();
            for (auto it = values.begin(); it != values.end(); ++it)
                setSetting(group.key() + u'/' + it.key(), it.value().toString());
        }
        kits().push->registrationId = QStringLiteral("reg-0001");
    }

    static QString setting(const QString& key) { return Services::config().value(key); }
    static platform::UserDefaults& defaults() { return Services::defaults(); }
    static std::optional<QString> keychain(const char* key)
    {
        return Services::keychain().read(QString::fromLatin1(key));
    }

    // The demo service answers everything, as in the local run.
    void useDemoService()
    {
        // Held by the fixture because the answers are needed long after this function returns.
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
    }

    void launch()
    {
        server().on("/api/link/data", Answer::envelope(QJsonValue::Undefined));
        AppDelegate::shared().willFinishLaunchingWithOptions({});
        AppDelegate::shared().didFinishLaunchingWithOptions({});
        // The hold is stepped over in virtual time, and the events it leaves queued are then run.
        advance(AppDelegate::kLaunchHoldMs);
        harness::processEvents();
        // The launch statistics go unawaited; they must not land in the log of what follows.
        waitForRequest(QStringLiteral("/api/link/data"));
        server().clearLog();
    }

    platform::AppWindow* window() const { return AppDelegate::shared().window(); }
    platform::ViewController* root() const { return window() ? window()->rootViewController() : nullptr; }
    BaseNaviViewController* loginStack() const { return qobject_cast<BaseNaviViewController*>(root()); }
    platform::ViewController* top() const
    {
        // Null while a main UI is up, whose root is a drawer, so a non-null doctorLogin() also
        // proves that the log-in stack is still the root.
        BaseNaviViewController* stack = loginStack();
        return stack ? stack->topViewController() : nullptr;
    }
    KDWLoginVC* doctorLogin() const { return qobject_cast<KDWLoginVC*>(top()); }

    KDWMangerLoginVC* openManagerLogin()
    {
        KDWLoginVC* doctor = doctorLogin();
        if (!doctor)
            return nullptr;
        // Works from the doctor's screen only; the 400 ms let the new screen come in before top()
        // is read.
        harness::tap(harness::findByText(doctor, QStringLiteral("进入云诊所")));
        settle(400);
        return qobject_cast<KDWMangerLoginVC*>(top());
    }

    // "doctor-main", "manager-main", or nothing while the root is not a main UI.
    QString mainUI() const
    {
        auto* drawer = qobject_cast<platform::DrawerController*>(root());
        if (!drawer)
            return {};
        // The first controller in the left drawer tells the two main UIs apart. An unknown one
        // gives "other", which is not empty and so also ends a wait for any main UI.
        auto* left = qobject_cast<platform::NavigationController*>(drawer->leftDrawerViewController());
        if (left && qobject_cast<LeftViewController*>(left->viewControllers().value(0)))
            return QStringLiteral("doctor-main");
        if (left && qobject_cast<ManagerLeftVC*>(left->viewControllers().value(0)))
            return QStringLiteral("manager-main");
        return QStringLiteral("other");
    }

    void fill(LoginScreen* screen, const QString& phone, const QString& password)
    {
        // The phone field can open with the stored number in it, and a full field refuses further
        // digits.
        screen->usernameTextField()->clear();
        harness::typeText(screen->usernameTextField(), phone);
        screen->pwdTextField()->clear();
        harness::typeText(screen->pwdTextField(), password);
    }

    void logIn(LoginScreen* screen, const QString& phone, const QString& password = QStringLiteral("demo1234"))
    {
        fill(screen, phone, password);
        harness::tap(screen->loginButton());
    }

    // Waits until the service has received a request to the path (`count` of them).
    bool waitForRequest(const QString& path, int count = 1)
    {
        // Counts since the last clearLog(). A request received is not yet an answer handled, so
        // effects on the screen need their own wait.
        return harness::waitUntil([&] { return server().requestsTo(path).size() >= count; });
    }

    static QWidget* findByAccessibleName(QWidget* root, const QString& name)
    {
        for (QWidget* w : root->findChildren<QWidget*>())
            if (w->accessibleName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    // The texts of the text HUDs on screen now.
    static QStringList textHuds() { return harness::hintHudTexts(); }
    static QString statusHudText()
    {
        // A hidden HUD reads as empty, whatever text it still holds.
        platform::StatusHud& hud = Services::statusHud();
        return hud.form() == platform::StatusHud::Form::Hidden ? QString() : hud.text();
    }

    QStringList storedKeys() const
    {
        QStringList keys = defaults().allKeys();
        keys.sort();
        return keys;
    }
    QString defaultsFileText() const
    {
        // Pending changes are written out first; otherwise the file could lack what a test looks
        // for.
        defaults().synchronize();
        QFile f(defaults().filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }

    std::unique_ptr<standin::DemoService> demo;
};

} // namespace logintest
