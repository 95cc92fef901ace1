/*
 * Logs in against the demo service and checks which requests went out and in what order, what
 * ended in the defaults and what in the keychain, and which main UI came up. The phone number
 * picks the demo account and with it the road taken: 13800000001 is a doctor, 13800000002 a
 * manager with two clinics, 13800000006 a doctor whose registration is unfinished. Where whole
 * request lists are compared, the server is idle first, so that late requests are counted too. The
 * last fixture repeats a log-in with the app's files moved to a temporary home, to read their
 * permissions.
 */
#include "LoginFixture.h"
#include "tests/Controllers/Login/ChatTabRequests.h"

#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/kits/LocalDevice.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Session/KeyAchiveIDTool.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <sys/stat.h>

namespace logintest {
namespace {

// Log-ins against the demo service of the local run, as a person does them: the exact roads on the
// wire, what is stored and where, and the main UI at the end.
class LoginFlowTest : public LoginTest {
protected:
    void SetUp() override
    {
        // The service is installed before the launch, so that whatever the app asks for on opening
        // already has an answer.
        LoginTest::SetUp();
        useDemoService();
        launch();
    }

    // The main UI is up and the messaging log-in, which answers a moment later, has been told.
    bool waitForMainUI()
    {
        // Both conditions are needed: loginEM is among the stored keys the tests compare, and it
        // can arrive after the main UI is already showing.
        return harness::waitUntil([&] { return !mainUI().isEmpty() && defaults().contains("loginEM"); });
    }

    static QStringList withoutDeviceId(QStringList paths)
    {
        // The list is a copy, so the caller's own list keeps the path for the checks of its count
        // and place.
        paths.removeAll(QStringLiteral("/api/user/set-device-id"));
        return paths;
    }
};

TEST_F(LoginFlowTest, AppOpensOnTheDoctorLogInScreen)
{
    ASSERT_TRUE(window()->isKeyAndVisible());
    ASSERT_TRUE(loginStack());
    EXPECT_EQ(loginStack()->count(), 1);
    ASSERT_TRUE(doctorLogin());
    EXPECT_EQ(doctorLogin()->senderEnter(), 100);
    // The screen is alone in its stack, so a swipe back would have nowhere to go.
    EXPECT_FALSE(doctorLogin()->enablePanBack(loginStack()));
    harness::screenshot(window(), QStringLiteral("login_doctor"));

    KDWMangerLoginVC* manager = openManagerLogin();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->senderEnter(), 101);
    harness::screenshot(window(), QStringLiteral("login_manager"));

    // Back from the manager's screen reaches the doctor's.
    harness::tap(findByAccessibleName(window(), QStringLiteral("返回")));
    settle(400);
    EXPECT_TRUE(doctorLogin());
}

TEST_F(LoginFlowTest, DoctorLogInFollowsTheServicesSequenceAndStoresOnlyTheSessionKeys)
{
    logIn(doctorLogin(), "13800000001");
    ASSERT_TRUE(waitForMainUI());
    EXPECT_EQ(mainUI(), "doctor-main");

    // The device id goes by its own road, sent once the doctor's record has come: it reaches the
    // service after that record's request, and before or after the judgement.
    ASSERT_TRUE(waitForRequest("/api/user/set-device-id"));
    // The device id may come in last; a list taken before the server is idle could miss it or a
    // repeated request.
    EXPECT_TRUE(waitForServerIdle());
    const QStringList paths = server().paths();
    // The doctor's record is asked for twice, once after the grant and again after the judgement.
    // The device id is taken out because its place varies.
    EXPECT_EQ(logintest::withoutChatTab(withoutDeviceId(paths)),
        QStringList({ "/oauth/auth", "/api/doctor/info", "/api/user/judge", "/api/doctor/info" }))
        << paths.join(' ').toStdString();
    EXPECT_EQ(paths.count("/api/user/set-device-id"), 1);
    // indexOf finds the first of the two record requests. With auth, info, set-device-id, judge,
    // info the comparison is 2 > 1.
    EXPECT_GT(paths.indexOf("/api/user/set-device-id"), paths.indexOf("/api/doctor/info"));
    const standin::RecordedRequest grant = server().requestsTo("/oauth/auth").at(0);
    EXPECT_EQ(grant.field("client_id"), "qrv_doctor");
    EXPECT_EQ(grant.field("client_secret"), setting("oauth/doctor_client_secret"));
    EXPECT_EQ(grant.field("username"), "13800000001");
    EXPECT_EQ(grant.field("grant_type"), "password");
    const standin::RecordedRequest device = server().requestsTo("/api/user/set-device-id").at(0);
    EXPECT_EQ(device.field("device_id"), "reg-0001");
    EXPECT_EQ(device.field("device_type"), "1");
    EXPECT_FALSE(device.has("ver"));

    // The stored keys are the session's, the password only in the keychain.
    EXPECT_EQ(storedKeys(),
        QStringList({ "doctorId", "doctorInfo", "k_isManager_role", "loginEM", "name", "personType", "userToken",
            "userTokenTime" }));
    EXPECT_EQ(defaults().stringForKey("personType"), "doctor");
    EXPECT_EQ(defaults().stringForKey("name"), "13800000001");
    EXPECT_EQ(defaults().stringForKey("doctorId"), "101");
    EXPECT_EQ(defaults().integerForKey("k_isManager_role"), 0);
    EXPECT_TRUE(defaults().boolForKey("loginEM"));
    // For a token just stored checkToken() gives false, so true is not its sign of a usable token.
    EXPECT_FALSE(AccountTool::checkToken());
    // A person's own password goes under psw; TYPwd is filled by the trial entry alone.
    EXPECT_EQ(keychain("psw"), "demo1234");
    EXPECT_FALSE(keychain("TYPwd"));
    const QString file = defaultsFileText();
    // The file's whole text is searched, so a password stored under any key would be found, not
    // just under the expected ones.
    EXPECT_FALSE(file.contains("demo1234"));
    EXPECT_FALSE(file.contains("hx-demo-101"));
    ASSERT_EQ(kits().messaging->loginCalls.size(), 1);
    // Messaging is entered with the account's own messaging name and password, not with the phone
    // and the typed password.
    EXPECT_EQ(kits().messaging->loginCalls[0].username, "doc_101");
    EXPECT_EQ(kits().messaging->loginCalls[0].password, "hx-demo-101");

    settle(1000);
    harness::screenshot(window(), QStringLiteral("main_doctor"));
}

TEST_F(LoginFlowTest, ManagerLogInRecordsTheNewestClinicAndStoresOnlyTheSessionKeys)
{
    KDWMangerLoginVC* screen = openManagerLogin();
    ASSERT_TRUE(screen);
    logIn(screen, "13800000002");
    ASSERT_TRUE(waitForMainUI());
    EXPECT_EQ(mainUI(), "manager-main");

    ASSERT_TRUE(waitForRequest("/api/user/set-device-id"));
    EXPECT_TRUE(waitForServerIdle());
    const QStringList paths = server().paths();
    // Unlike the doctor's road, the judgement comes straight after the grant and the record is
    // read once. The clinic list has to come before the login-log, whose clinic_id is chosen from
    // it.
    EXPECT_EQ(logintest::withoutChatTab(withoutDeviceId(paths)),
        QStringList({ "/oauth/auth", "/api/user/judge", "/api/manager/info", "/api/manager/clinic-list",
            "/api/manager/login-log" }))
        << paths.join(' ').toStdString();
    EXPECT_EQ(paths.count("/api/user/set-device-id"), 1);
    EXPECT_EQ(server().requestsTo("/oauth/auth").at(0).field("client_id"), "qrv_manager");
    EXPECT_EQ(server().requestsTo("/oauth/auth").at(0).field("client_secret"), setting("oauth/manager_client_secret"));
    // Of the manager's two clinics, 301 was used last.
    EXPECT_EQ(server().requestsTo("/api/manager/login-log").at(0).field("clinic_id"), "301");

    // The list is compared whole, so a key too many fails as well as a missing one; the doctor's
    // keys must not appear here.
    EXPECT_EQ(storedKeys(),
        QStringList({ "clinic_ID", "k_isManager_role", "loginEM", "managerId", "managerInfo", "name", "personType",
            "userToken", "userTokenTime" }));
    EXPECT_EQ(defaults().stringForKey("personType"), "manager");
    EXPECT_EQ(defaults().stringForKey("clinic_ID"), "301");
    EXPECT_EQ(defaults().stringForKey("managerId"), "201");
    EXPECT_EQ(defaults().integerForKey("k_isManager_role"), 1);
    EXPECT_EQ(keychain("psw"), "demo1234");
    EXPECT_FALSE(defaultsFileText().contains("demo1234"));
    EXPECT_FALSE(defaultsFileText().contains("hx-demo-201"));
    ASSERT_EQ(kits().messaging->loginCalls.size(), 1);
    EXPECT_EQ(kits().messaging->loginCalls[0].username, "mgr_201");

    settle(1000);
    harness::screenshot(window(), QStringLiteral("main_manager"));
}

TEST_F(LoginFlowTest, UnsubmittedRegistrationAsksForTheStepAndResumesThere)
{
    logIn(doctorLogin(), "13800000006");
    ASSERT_TRUE(waitForRequest("/api/doctor/step"));
    // The next screen of the registration comes in only after the answer has been handled, so the
    // top of the stack is read after a pause.
    settle(600);
    EXPECT_TRUE(waitForServerIdle());
    const standin::RecordedRequest step = server().requestsTo("/api/doctor/step").at(0);
    EXPECT_EQ(step.field("user_type"), "2");
    EXPECT_EQ(step.field("member_id"), "106");
    // Only the first three are compared, because the resumed screen may load data of its own
    // afterwards. No judgement stands among them: the step is asked for in its place.
    EXPECT_EQ(server().paths().mid(0, 3), QStringList({ "/oauth/auth", "/api/doctor/info", "/api/doctor/step" }));
    EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()), "KDWRegisteredThreeVC");
    EXPECT_EQ(Services::statusHud().form(), platform::StatusHud::Form::Hidden);
    // personType marks a finished log-in, and this one has stopped at the registration.
    EXPECT_FALSE(defaults().contains("personType"));
}

TEST_F(LoginFlowTest, TrialEntriesUseTheConfiguredAccountsAndKeepTheFields)
{
    KDWLoginVC* screen = doctorLogin();
    // A phone of three digits would not pass the log-in check, so a grant that goes out shows that
    // the trial entry does not use the fields.
    fill(screen, "138", "typed");
    harness::tap(harness::findByText(screen, QStringLiteral("暂不注册，体验一下")));
    ASSERT_TRUE(waitForMainUI());
    const standin::RecordedRequest grant = server().requestsTo("/oauth/auth").at(0);
    EXPECT_EQ(grant.field("username"), setting("trial/doctor_user"));
    EXPECT_EQ(grant.field("password"), setting("trial/password"));
    EXPECT_EQ(grant.field("client_id"), "qrv_doctor");
    // The trial keeps to isTY, TYName and TYPwd and leaves name and psw alone, so it does not take
    // the place of a person's remembered account.
    EXPECT_EQ(defaults().stringForKey("isTY"), "isTY");
    EXPECT_EQ(defaults().stringForKey("TYName"), setting("trial/doctor_user"));
    EXPECT_EQ(keychain("TYPwd"), setting("trial/password"));
    EXPECT_FALSE(defaults().contains("name"));
    EXPECT_FALSE(keychain("psw"));
    EXPECT_FALSE(defaultsFileText().contains(setting("trial/password")));
    EXPECT_EQ(defaults().stringForKey("doctorId"), "102");

    // The trial manager from the manager's screen, after logging out to it.
    AppDelegate::shared().setMangerLoginRootView();
    auto* manager = qobject_cast<KDWMangerLoginVC*>(top());
    ASSERT_TRUE(manager);
    // Without this, at(0) below would still be the trial doctor's grant.
    server().clearLog();
    harness::tap(harness::findByText(manager, QStringLiteral("暂不注册，体验一下")));
    ASSERT_TRUE(waitForMainUI());
    EXPECT_EQ(mainUI(), "manager-main");
    EXPECT_EQ(server().requestsTo("/oauth/auth").at(0).field("client_id"), "qrv_manager");
    EXPECT_EQ(server().requestsTo("/oauth/auth").at(0).field("username"), setting("trial/manager_user"));
    EXPECT_EQ(defaults().stringForKey("TYName"), setting("trial/manager_user"));
    // The trial doctor's records did not stay with the trial manager.
    EXPECT_FALSE(defaults().contains("doctorId"));
    EXPECT_FALSE(defaults().contains("doctorInfo"));
    EXPECT_EQ(defaults().stringForKey("managerId"), "202");
    EXPECT_EQ(defaults().stringForKey("clinic_ID"), "303");
}

TEST_F(LoginFlowTest, NoIdentityCarriesOverToTheNextAccount)
{
    KDWMangerLoginVC* manager = openManagerLogin();
    logIn(manager, "13800000002");
    ASSERT_TRUE(waitForMainUI());
    // A clinic archive is put there by hand so that there is something to clear. The assertion
    // after it matters: without a stored archive, the later check that it is gone would prove
    // nothing.
    KeyAchiveIDTool::storeClinicModel(ClinicModel(), false);
    ASSERT_TRUE(KeyAchiveIDTool::getClinicModelIsDoctor(false));

    // From the manager to the trial doctor.
    AppDelegate::shared().setLoginRootView();
    // The phone of the last log-in is offered on the doctor's screen too, although a manager typed
    // it.
    EXPECT_EQ(doctorLogin()->usernameTextField()->text(), "13800000002");
    harness::tap(harness::findByText(doctorLogin(), QStringLiteral("暂不注册，体验一下")));
    // Waits for this one main UI by name, since the point is that the role has changed.
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "doctor-main"; }));
    EXPECT_FALSE(defaults().contains("managerId"));
    EXPECT_FALSE(defaults().contains("managerInfo"));
    EXPECT_FALSE(defaults().contains("clinic_ID"));
    EXPECT_FALSE(KeyAchiveIDTool::getClinicModelIsDoctor(false));
    EXPECT_EQ(defaults().stringForKey("doctorId"), "102");

    // From the trial doctor back to the manager whose phone is still the stored one.
    AppDelegate::shared().setMangerLoginRootView();
    // The phone equals the stored name, so a clean-up that looked only for a changed phone would
    // leave the trial doctor's records in place.
    logIn(qobject_cast<KDWMangerLoginVC*>(top()), "13800000002");
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "manager-main"; }));
    EXPECT_FALSE(defaults().contains("isTY"));
    EXPECT_FALSE(defaults().contains("doctorId"));
    EXPECT_FALSE(defaults().contains("doctorInfo"));
    EXPECT_EQ(defaults().stringForKey("managerId"), "201");
}

// The app's own files under a umask that would let anyone read them.
class PrivateFilesTest : public LoginTest {
protected:
    void SetUp() override
    {
        // Set before the base set-up, so that files made there fall under it too. With a mask of 0
        // a file keeps the mode it was created with, so the tight modes below must come from the
        // app.
        m_umask = ::umask(0);
        LoginTest::SetUp();
        home = tempPath() + QStringLiteral("/home");
        // Installed after the base set-up and before the launch, so that the launched app reads
        // and writes these paths. Nothing in this fixture creates the folders.
        Services::install<platform::UserDefaults>(
            std::make_shared<platform::UserDefaults>(home + QStringLiteral("/config/quordoctor/defaults.ini")));
        Services::install<platform::Device>(
            std::make_shared<platform::LocalDevice>(home + QStringLiteral("/data/quordoctor/platform/device.ini")));
        useDemoService();
        launch();
    }
    void TearDown() override
    {
        // The mask belongs to the whole process; later tests would inherit 0 if it were not put
        // back.
        LoginTest::TearDown();
        ::umask(m_umask);
    }

    static int modeOf(const QString& path)
    {
        struct stat st { };
        // The mask drops the file type: a regular file's 0100600 becomes 0600. A missing path
        // gives -1, which equals no expected mode and so fails the check.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }

    QString home;

private:
    mode_t m_umask = 022;
};

TEST_F(PrivateFilesTest, AfterALogInTheAppsFoldersAndFilesAreTheUsersAlone)
{
    logIn(doctorLogin(), "13800000001");
    ASSERT_TRUE(harness::waitUntil([&] { return !mainUI().isEmpty() && defaults().contains("loginEM"); }));
    // A picture from the service lands in the picture cache.
    QImage picture(8, 8, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels until it is filled.
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server().on("/private-files/avatar.png", Answer::raw(png, "image/png"));
    QLabel avatar;
    RemoteImage::setImage(&avatar, server().baseUrl() + QStringLiteral("/private-files/avatar.png"), QString());
    // A pixmap on the label means that the picture was fetched and decoded.
    ASSERT_TRUE(harness::waitUntil([&] { return !avatar.pixmap().isNull(); }));
    defaults().synchronize();

    const QString cache = platform::RemoteImageLoader::defaultDiskCacheDir();
    QStringList cached;
    // Without the subdirectories flag this lists the files lying directly in the cache folder.
    for (QDirIterator it(cache, QDir::Files); it.hasNext();)
        cached << it.next();
    // With no cached file the loop below would pass without having looked at one. The next line
    // makes sure in the same way that the defaults file holds the session.
    ASSERT_FALSE(cached.isEmpty());
    ASSERT_TRUE(defaultsFileText().contains("userToken"));

    // Folders carry 0700 rather than 0600 because their owner needs the execute bit to enter them.
    QList<std::pair<QString, int>> expected {
        { defaults().filePath(), 0600 },
        { QFileInfo(defaults().filePath()).path(), 0700 },
        { home + QStringLiteral("/data/quordoctor/platform/device.ini"), 0600 },
        { home + QStringLiteral("/data/quordoctor/platform"), 0700 },
        { cache, 0700 },
    };
    for (const QString& file : std::as_const(cached))
        expected.append({ file, 0600 });
    for (const auto& [path, mode] : expected)
        EXPECT_EQ(modeOf(path), mode) << path.toStdString();
}

} // namespace
} // namespace logintest
