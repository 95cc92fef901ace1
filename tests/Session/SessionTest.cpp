/*
 * Tests the signed-in session: token, user records, current clinic, device id and messaging
 * log-in. State lives in the stored defaults, with messaging passwords in the keychain, so a test
 * seeds keys, runs a call and then reads the keys or the requests that the test server recorded.
 * Server calls answer later through blocks: the answer is registered first, then the call is
 * started and the event loop runs until a block has set a variable. Clock and reachability are
 * moved by hand, so expiry and time-outs need no real waiting.
 */
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Platform/Keychain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Session/AccountTool.h"
#include "Session/KeyAchiveIDTool.h"
#include "support/Harness.h"

#include <QFile>
#include <QJsonArray>

using platform::Services;
using standin::Answer;

namespace {

class SessionTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Two different secrets, so that a recorded request shows which role's client was used.
        setSetting("oauth/doctor_client_secret", "doc-secret");
        setSetting("oauth/manager_client_secret", "mgr-secret");
    }

    platform::UserDefaults& defaults() { return Services::defaults(); }

    // Stores a token without a request. Its lifetime, in seconds, runs from this moment on the
    // clock that advance() moves.
    void signIn(qint64 expiresIn = 7200)
    {
        accessToken t;
        t.access_token = "tok-1";
        t.expires_in = QString::number(expiresIn);
        AccountTool::saveAccessToken(t);
    }

    // Runs an operation with success and failure blocks and tells which ran.
    QString outcome(const std::function<void(AccountTool::Block, AccountTool::Block)>& op)
    {
        // The blocks refer to this local, so the helper suits operations that answer within the 3
        // seconds. An empty result means that neither block ran; use it for no operation that is
        // meant to stay silent.
        QString result;
        op([&] { result = "success"; }, [&] { result = "failure"; });
        harness::waitUntil([&] { return !result.isEmpty(); }, 3000);
        return result;
    }
};

TEST_F(SessionTest, TokenIsValidUntilItsLifetimeHasPassed)
{
    // true means that a new log-in is needed, here because nothing is stored yet. Read every check
    // of checkToken() below in that sense.
    EXPECT_TRUE(AccountTool::checkToken());
    signIn(60);
    // With a lifetime of 60 seconds the token holds at 59 and is over at exactly 60.
    advance(59'000);
    EXPECT_FALSE(AccountTool::checkToken());
    advance(1'000);
    EXPECT_TRUE(AccountTool::checkToken());

    // A token without an expiry (registration stores one) counts as expired; an expiry alone too.
    defaults().removeObjectForKey("userTokenTime");
    EXPECT_TRUE(AccountTool::checkToken());
    signIn();
    defaults().removeObjectForKey("userToken");
    EXPECT_TRUE(AccountTool::checkToken());
}

TEST_F(SessionTest, TokenLifetimeWrittenAsADecimalIsStillItsSeconds)
{
    // The grant has sent its lifetime as an integer, a decimal and a text of either.
    for (const char* expiresIn : { "7200", "7200.0", R"("7200")", R"("7200.0")" }) {
        SCOPED_TRACE(expiresIn);
        // The text is pasted into the JSON unchanged, so 7200.0 arrives as a number and "7200"
        // with its quotes as a string.
        server().on("/oauth/auth",
            Answer::raw(QByteArray(R"({"access_token":"abc","expires_in":)") + expiresIn + "}", "application/json"));
        std::optional<accessToken> got;
        AccountTool::accountWithUserName("13800000001", "x", true, [&](const accessToken& t) { got = t; }, {});
        ASSERT_TRUE(harness::waitUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->lifetimeSeconds(), 7200);
        AccountTool::saveAccessToken(*got);
        EXPECT_FALSE(AccountTool::checkToken());
        // Saving restarts the lifetime, so the clock need not go back between rounds: 7199 seconds
        // after the save the token holds, one second later it does not.
        advance(7199'000);
        EXPECT_FALSE(AccountTool::checkToken());
        advance(1'000);
        EXPECT_TRUE(AccountTool::checkToken());
    }
}

TEST_F(SessionTest, PasswordGrantSendsTheRolesClientAndHandsBackTheToken)
{
    server().on("/oauth/auth",
        Answer::json({ { "access_token", "abc" }, { "expires_in", "7200" }, { "token_type", "Bearer" } }));
    std::optional<accessToken> got;
    // The third argument chooses the role: false sends the manager's client id and secret, true is
    // the doctor's side.
    AccountTool::accountWithUserName("13800000001", "demo1234", false, [&](const accessToken& t) { got = t; }, {});
    ASSERT_TRUE(harness::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->access_token, "abc");
    EXPECT_EQ(got->expires_in, "7200");
    const auto r = server().requestsTo("/oauth/auth").at(0);
    EXPECT_EQ(r.field("client_id"), "qrv_manager");
    EXPECT_EQ(r.field("client_secret"), "mgr-secret");
    EXPECT_EQ(r.field("grant_type"), "password");
    EXPECT_EQ(r.field("username"), "13800000001");

    // A refusal still answers: success with no token. A transport failure: the failure block.
    server().on("/oauth/auth", Answer::json({ { "status", 400 }, { "msg", "密码错误" } }));
    got.reset();
    AccountTool::accountWithUserName("1", "2", true, [&](const accessToken& t) { got = t; }, {});
    ASSERT_TRUE(harness::waitUntil([&] { return got.has_value(); }));
    // A refused password also reaches the success block, so a caller has to look at the token to
    // tell the two apart.
    EXPECT_TRUE(got->access_token.isNull());
    server().on("/oauth/auth", Answer::raw("oops", "text/html", 500));
    bool failed = false;
    AccountTool::accountWithUserName("1", "2", true, {}, [&](const TransportError&) { failed = true; });
    EXPECT_TRUE(harness::waitUntil([&] { return failed; }));
}

TEST_F(SessionTest, UserRecordIsStoredWithItsMessagingPasswordOnlyInTheKeychain)
{
    signIn();
    server().on("/api/doctor/info",
        Answer::envelope(QJsonObject { { "id", 15 }, { "realname", "张医生" }, { "easemobusername", "doc15" },
            { "easemobpassword", "im-secret-15" } }));
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::loadUserInfoIsDoc(true, s, f); }), "success");
    EXPECT_EQ(server().requestsTo("/api/doctor/info").at(0).field("access_token"), "tok-1");
    // The server's number 15 is stored as text.
    EXPECT_EQ(defaults().stringForKey("doctorId"), "15");
    // The record comes back complete, with the password put in again from the keychain.
    auto record = AccountTool::doctorInfo();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->realname, "张医生");
    EXPECT_EQ(record->easemobpassword, "im-secret-15");

    // Writes the defaults to disk first. Otherwise the file might not hold the record yet, and the
    // search for the password would prove nothing.
    defaults().synchronize();
    QFile file(defaults().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("im-secret-15"));

    // Status 200 without a record: success, nothing stored. Another status: failure.
    defaults().removeObjectForKey("doctorId");
    // An empty array where an object is expected stands for "no record".
    server().on("/api/doctor/info", Answer::envelope(QJsonArray {}));
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::loadUserInfoIsDoc(true, s, f); }), "success");
    EXPECT_FALSE(defaults().contains("doctorId"));
    // The refusal is the status inside the answer's envelope, and the false below asks the
    // manager's address, not the doctor's.
    server().on("/api/manager/info", Answer::envelope(QJsonValue::Null, 401, "登录已过期"));
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::loadUserInfoIsDoc(false, s, f); }), "failure");
}

TEST_F(SessionTest, AnotherAccountSigningInLeavesNothingOfThePreviousOne)
{
    // name holds the phone number of the account that signed in last. A log-in is compared with
    // it: the same number keeps the stored data, another one clears the ids, the clinic and the
    // messaging password.
    defaults().setObject("name", "13800000001");
    defaults().setObject("doctorId", "15");
    defaults().setObject("clinic_ID", "7");
    Services::keychain().write("easemobpassword", "old-secret");
    server().on("/oauth/auth", Answer::json({ { "access_token", "abc" }, { "expires_in", "7200" } }));

    bool done = false;
    AccountTool::accountWithUserName("13800000001", "x", true, [&](const auto&) { done = true; }, {});
    ASSERT_TRUE(harness::waitUntil([&] { return done; }));
    // The same account signing in again must lose nothing, or the second half would also pass for
    // code that clears at every log-in.
    EXPECT_EQ(defaults().stringForKey("doctorId"), "15");

    done = false;
    AccountTool::accountWithUserName("13900000009", "x", true, [&](const auto&) { done = true; }, {});
    ASSERT_TRUE(harness::waitUntil([&] { return done; }));
    EXPECT_FALSE(defaults().contains("doctorId"));
    EXPECT_FALSE(defaults().contains("clinic_ID"));
    EXPECT_FALSE(Services::keychain().read("easemobpassword").has_value());
}

TEST_F(SessionTest, ClinicListMakesTheNewestLogInCurrentAndAnEmptyListRemovesTheStoredClinic)
{
    signIn();
    // Clinic 9 has the latest date. The unreadable date of clinic 3 may neither win nor stop the
    // choice.
    server().on("/api/manager/clinic-list",
        Answer::envelope(QJsonArray { QJsonObject { { "id", 7 }, { "last_login", "2026-12-01 09:00:00" } },
            QJsonObject { { "id", 3 }, { "last_login", "bad" } },
            QJsonObject { { "id", 9 }, { "last_login", "2026-12-02 09:00:00" } } }));
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::selectClinicMangerListSuccess(s, f); }), "success");
    EXPECT_EQ(defaults().stringForKey("clinic_ID"), "9");

    // No clinic: the step still ends, and no other manager's clinic stays current.
    server().on("/api/manager/clinic-list", Answer::envelope(QJsonArray {}));
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::selectClinicMangerListSuccess(s, f); }), "success");
    EXPECT_FALSE(defaults().contains("clinic_ID"));

    server().on("/api/manager/clinic-list", Answer::envelope(QJsonValue::Null, 500, "x"));
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::selectClinicMangerListSuccess(s, f); }), "failure");
}

TEST_F(SessionTest, ClinicLogInLogSendsTheStoredClinicByDefault)
{
    signIn();
    defaults().setObject("clinic_ID", "9");
    server().on("/api/manager/login-log", Answer::envelope(QJsonValue::Undefined));
    // std::nullopt stands for the stored clinic, 9 here; an id given by the caller, 4, goes out in
    // its place. Each outcome() waits for its answer, so the recorded requests are in this order.
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::loginLog(std::nullopt, s, f); }), "success");
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::loginLog(QString("4"), s, f); }), "success");
    const auto log = server().requestsTo("/api/manager/login-log");
    EXPECT_EQ(log.at(0).field("clinic_id"), "9");
    EXPECT_EQ(log.at(1).field("clinic_id"), "4");
    server().on("/api/manager/login-log", Answer::envelope(QJsonValue::Undefined, 403));
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::loginLog(std::nullopt, s, f); }), "failure");
}

TEST_F(SessionTest, RoleJudgementCallsTheDoctorBlockThenTheManagerBlock)
{
    signIn();
    // One flag is a number and the other a text. Both must be understood, with "0" as false.
    server().on("/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", "0" } }));
    QStringList calls;
    AccountTool::checkIsDoctor(
        [&](bool d) { calls << QString("doctor:%1").arg(d); }, [&](bool m) { calls << QString("manager:%1").arg(m); });
    // Waits for both blocks before the order is compared, since one call runs the two of them.
    ASSERT_TRUE(harness::waitUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, QStringList({ "doctor:1", "manager:0" }));
}

TEST_F(SessionTest, DeviceIdGoesWithoutVersionAndNeverFromTheSimulator)
{
    signIn();
    server().on("/api/user/set-device-id", Answer::envelope(QJsonValue::Undefined));
    kits().push->registrationId = "reg-77";
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::upLoadDeviceIDSuccess(s, f); }), "success");
    auto r = server().requestsTo("/api/user/set-device-id").at(0);
    // The complete list of field names is compared, so an added ver field would fail here.
    EXPECT_EQ(r.keys(), QStringList({ "access_token", "device_id", "device_type" }));
    EXPECT_EQ(r.field("device_id"), "reg-77");
    EXPECT_EQ(r.field("device_type"), "1");

    // Without a registration id the request still goes out and succeeds, but the field is left out
    // and not sent empty.
    kits().push->registrationId.reset();
    EXPECT_EQ(outcome([](auto s, auto f) { AccountTool::upLoadDeviceIDSuccess(s, f); }), "success");
    EXPECT_FALSE(server().requestsTo("/api/user/set-device-id").at(1).has("device_id"));

    // On the simulator neither block runs, so outcome() would just wait out its limit. Waiting for
    // the server to be idle gives a wrongly sent request the time to appear; the count stays at
    // the two sent before.
    kits().device->setSimulator(true);
    bool called = false;
    AccountTool::upLoadDeviceIDSuccess([&] { called = true; }, [&] { called = true; });
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_FALSE(called);
    EXPECT_EQ(server().requestsTo("/api/user/set-device-id").size(), 2);
}

TEST_F(SessionTest, DeviceIdWaitsForAnUnreachableNetworkLikeAnyRequest)
{
    signIn();
    server().on("/api/user/set-device-id", Answer::envelope(QJsonValue::Undefined));
    int announced = 0;
    QObject owner;
    Services::notifications().addObserver(K_NET_NOCONNECT, &owner, [&](const auto&) { ++announced; });
    // The notice goes out within setStatus() itself: the count is checked without running the
    // event loop.
    reachability().setStatus(platform::Reachability::Status::NotReachable);
    EXPECT_EQ(announced, 1);

    QString result;
    AccountTool::upLoadDeviceIDSuccess([&] { result = "success"; }, [&] { result = "failure"; });
    // An unreachable network holds the request back and does not fail it: no block has run, one
    // request is held and the server has seen none.
    harness::processEvents();
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(BaseRequest::shared().heldCount(), 1);
    EXPECT_TRUE(server().log().isEmpty());

    // The return of the network releases the held request, with no second call by the owner.
    reachability().setStatus(platform::Reachability::Status::ReachableViaWWAN);
    ASSERT_TRUE(harness::waitUntil([&] { return !result.isEmpty(); }));
    EXPECT_EQ(result, "success");
    EXPECT_FALSE(server().requestsTo("/api/user/set-device-id").at(0).has("ver"));

    // Unreachable until the time-out: it ends as a transport failure, as any request does.
    reachability().setStatus(platform::Reachability::Status::NotReachable);
    result.clear();
    AccountTool::upLoadDeviceIDSuccess([&] { result = "success"; }, [&] { result = "failure"; });
    // Moving the clock to the time-out is enough: the failure block has run when advance()
    // returns. The server's count stays at 1, the request released above, so the timed-out one was
    // not sent.
    advance(BaseRequest::kTimeoutMs);
    EXPECT_EQ(result, "failure");
    EXPECT_EQ(server().requestsTo("/api/user/set-device-id").size(), 1);
}

TEST_F(SessionTest, ManagersMessagingLogInUsesTheManagersPasswordWhereBothRolesShareAPhone)
{
    // One phone, two accounts of the messaging service: the doctor's and the manager's.
    defaults().setObject("name", "13800000001");
    DoctorInfoModel doctor;
    doctor.id = 15;
    doctor.easemobusername = "doc15";
    doctor.easemobpassword = "doctor-im-secret";
    AccountTool::storeDoctorInfo(doctor);
    ManagerinfoModel manager;
    manager.id = 21;
    manager.easemobusername = "mgr21";
    manager.easemobpassword = "manager-im-secret";
    AccountTool::storeManagerInfo(manager);
    // Each role has its own keychain entry. With a shared one, the manager's record, stored
    // second, would overwrite the doctor's password.
    EXPECT_EQ(Services::keychain().read("easemobpassword.manager"), "manager-im-secret");
    EXPECT_EQ(Services::keychain().read("easemobpassword"), "doctor-im-secret");

    kits().messaging->answerLoginsWithSuccess();
    for (const char* role : { "manager", "doctor" }) {
        // personType decides which record and password loginHX() uses, so the same call is made
        // for both roles.
        defaults().setObject("personType", role);
        AccountTool::loginHX();
    }
    // Both log-ins are started before either is waited for; entry 0 is the manager's because that
    // role comes first in the loop.
    ASSERT_TRUE(harness::waitUntil([&] { return kits().messaging->loginCalls.size() == 2; }));
    EXPECT_EQ(kits().messaging->loginCalls.at(0).username, "mgr21");
    EXPECT_EQ(kits().messaging->loginCalls.at(0).password, "manager-im-secret");
    EXPECT_EQ(kits().messaging->loginCalls.at(1).username, "doc15");
    EXPECT_EQ(kits().messaging->loginCalls.at(1).password, "doctor-im-secret");
}

TEST_F(SessionTest, MessagingLogInFollowsTheStoredRecordAndKeepsLoginEM)
{
    defaults().setObject("personType", "doctor");
    DoctorInfoModel doctor;
    doctor.id = 15;
    doctor.easemobusername = "doc15";
    doctor.easemobpassword = "im-secret";
    AccountTool::storeDoctorInfo(doctor);

    struct Case {
        std::optional<platform::MessagingError> error;
        bool loginEM;
    };
    // An ordinary error leaves loginEM false. The error for an operation already under way is
    // treated like success and leaves it true.
    const Case cases[] = {
        { std::nullopt, true },
        { platform::MessagingError { 1002, "bad" }, false },
        { platform::MessagingError { platform::kMessagingErrorOperationUnderWay, "busy" }, true },
    };
    for (const Case& c : cases) {
        if (c.error)
            kits().messaging->answerLoginsWith(std::nullopt, c.error);
        else
            kits().messaging->answerLoginsWithSuccess();
        // The wait below ends as soon as the key exists, whatever its value. A key left from the
        // previous case would end it too early.
        defaults().removeObjectForKey("loginEM");
        AccountTool::loginHX();
        ASSERT_TRUE(harness::waitUntil([&] { return defaults().contains("loginEM"); }));
        EXPECT_EQ(defaults().boolForKey("loginEM"), c.loginEM) << (c.error ? c.error->code : 0);
    }
    EXPECT_EQ(kits().messaging->loginCalls.at(0).username, "doc15");
    EXPECT_EQ(kits().messaging->loginCalls.at(0).password, "im-secret");
    // Three attempts leave a single entry, so automatic log-in is not switched on again at each
    // one.
    EXPECT_EQ(kits().messaging->autoLoginCalls, QList<bool>({ true }));

    AccountTool::LogoffHX();
    // loginEM is true after the last case above, so this does wait for the log-off to take effect.
    ASSERT_TRUE(harness::waitUntil([&] { return !defaults().boolForKey("loginEM"); }));
    EXPECT_EQ(kits().messaging->logoffCalls, QList<bool>({ true }));
}

TEST_F(SessionTest, CurrentClinicIsKeptPerRoleAndAccount)
{
    ClinicModel clinic;
    clinic.id = 3;
    clinic.name = "仁心诊所";
    KeyAchiveIDTool::storeClinicModel(clinic, true); // no doctorId yet: nothing stored
    EXPECT_FALSE(KeyAchiveIDTool::getClinicModelIsDoctor(true));

    // The stored key joins role and account id, giving doctor15 and manager4, so accounts and
    // roles on one device do not share a clinic.
    defaults().setObject("doctorId", "15");
    defaults().setObject("managerId", "4");
    KeyAchiveIDTool::storeClinicModel(clinic, true);
    EXPECT_TRUE(defaults().contains("doctor15"));
    auto back = KeyAchiveIDTool::getClinicModelIsDoctor(true);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, clinic);
    // The doctor's clinic is stored by now, yet the manager's side still has none until its own
    // store call below.
    EXPECT_FALSE(KeyAchiveIDTool::getClinicModelIsDoctor(false));
    KeyAchiveIDTool::storeClinicModel(clinic, false);
    EXPECT_TRUE(defaults().contains("manager4"));
    KeyAchiveIDTool::removeClinicModelIsDoctor(true);
    EXPECT_FALSE(KeyAchiveIDTool::getClinicModelIsDoctor(true));
}

TEST_F(SessionTest, LaunchStatisticsCarryTheVendorIdentifier)
{
    server().on("/api/link/data", Answer::envelope(QJsonValue::Undefined));
    // This call takes no blocks, so the recorded request is what the test waits for. No token is
    // stored first: the launch is reported without a log-in.
    AccountTool::statisticsAppLaunch();
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/api/link/data").isEmpty(); }));
    const auto r = server().requestsTo("/api/link/data").at(0);
    EXPECT_EQ(r.field("client_from"), "1");
    EXPECT_EQ(r.field("device_id"), kits().device->vendorId);
}

} // namespace
