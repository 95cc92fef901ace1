/*
 * Tests the SMS codes without sending a message or waiting: the outlet puts each code into sent,
 * and the clock reads nowMs, which a test moves by hand. A password reset or a new account takes
 * three steps: requestCode() obtains an id, verify() confirms id, number and code together, and a
 * further request spends the verified code. That order is binding, as the service refuses the last
 * step before verification and again once the code is spent. grantToken() then shows the outcome
 * by signing in with the old or the new password.
 */
#include "standin/DemoService.h"
#include "support/Harness.h"

using standin::DemoService;

namespace {

using Reply = harness::RequestOutcome;

// The demo service's SMS codes and what a verified one allows: a password reset and a new account,
// each only for the number the code was verified for; and the signed-in password change.
class DemoSmsTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Only the latest code for each number is kept, so a test that needs an earlier one must
        // copy it before asking for another.
        demo.setSmsOutlet([this](const QString& mobile, const QString& code) { sent[mobile] = code; });
        // The lambda reads nowMs at each call, so a change to it counts from the next request on.
        demo.setSmsClock([this] { return nowMs; });
        demo.install(server());
    }

    Reply post(const QString& path, const RequestParams& params) { return harness::sendRequest(path, params); }

    // Asks for a code and returns its id.
    qint64 requestCode(const QString& mobile, const char* type)
    {
        const Reply reply = post("/api/sms/code", { { "mobile", mobile }, { "type", QString::fromLatin1(type) } });
        EXPECT_EQ(reply.status, 200) << reply.msg.value_or(QString()).toStdString();
        const QJsonObject data = reply.answer.value_or(QJsonObject()).value("data").toObject();
        // Comparing the full list of keys makes any additional field fail, not just one that holds
        // the code.
        EXPECT_EQ(data.keys(), QStringList({ "id" })) << "the code itself never travels back";
        return data.value("id").toInteger();
    }

    Reply verify(const char* path, qint64 id, const QString& mobile, const QString& code)
    {
        return post(path, { { "id", QString::number(id) }, { "mobile", mobile }, { "code", code } });
    }

    // A refused sign-in gives an empty string, which is how the tests show that a password no
    // longer works.
    QString grantToken(const QString& username, const QString& password, bool doctor)
    {
        const QJsonObject oauth = DemoService::fixture("app_config").value("oauth").toObject();
        const Reply reply = post("/oauth/auth",
            { { "username", username }, { "password", password }, { "grant_type", "password" },
                { "client_id", doctor ? "qrv_doctor" : "qrv_manager" },
                { "client_secret",
                    oauth.value(doctor ? "doctor_client_secret" : "manager_client_secret").toString() } });
        return reply.answer.value_or(QJsonObject()).value("access_token").toString();
    }

    // The fixed wrong code could by chance be the one issued. If the code is 000000, 000001 is
    // used instead.
    static QString wrongCode(const QString& code) { return code == "000000" ? "000001" : "000000"; }

    DemoService demo;
    QHash<QString, QString> sent;
    // The starting value has no meaning of its own; the tests only add to it.
    qint64 nowMs = 1'000'000;
};

TEST_F(DemoSmsTest, ResetCodeGoesOnlyToANumberWithAnAccount)
{
    // Type 2 needs an existing account and type 1 does not. The other refusals are a number with
    // ten digits, one that starts with 2, and the type 3.
    const struct {
        const char* mobile;
        const char* type;
        int status;
    } cases[] = {
        { "13800000001", "2", 200 },
        { "13700000000", "2", 400 }, // no account
        { "13700000000", "1", 200 }, // registration: any number
        { "1380000000", "1", 400 },
        { "23800000001", "2", 400 },
        { "13800000001", "3", 400 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mobile << " type " << c.type);
        // Without this, the code sent in the first case would still be in the map and the check
        // for a refused request would fail.
        sent.clear();
        const Reply reply = post("/api/sms/code", { { "mobile", c.mobile }, { "type", c.type } });
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 200) {
            EXPECT_TRUE(QRegularExpression("^\\d{6}$").match(sent.value(c.mobile)).hasMatch())
                << sent.value(c.mobile).toStdString();
        } else {
            EXPECT_TRUE(sent.isEmpty());
        }
    }
}

// Runs the whole reset once through the doctor paths and once through the clinic paths, trying
// each refusal before the request that succeeds.
TEST_F(DemoSmsTest, ResetNeedsTheCodeVerifiedForThatNumberAndUsesItUp)
{
    const QString mobile = "13800000001";
    for (const char* verifyPath : { "/api/doctor/verfity-code", "/api/clinic/verfity-code" }) {
        SCOPED_TRACE(verifyPath);
        // Turns "/api/doctor/verfity-code" into "/api/doctor/set-pwd". The spelling verfity is
        // part of the path and has to match in both places.
        const QString setPath = QString::fromLatin1(verifyPath).replace("verfity-code", "set-pwd");
        const qint64 id = requestCode(mobile, "2");
        const QString code = sent.value(mobile);
        // This is the valid request; most refusals below are tried on a copy with one field
        // changed.
        const RequestParams reset { { "mobile", mobile }, { "pwd", "newpass1" }, { "code", code },
            { "id", QString::number(id) } };

        // Not verified yet: refused.
        EXPECT_EQ(post(setPath, reset).status, 400);
        // Neither this wrong code nor the attempt with another number uses up the code, as the
        // correct attempt afterwards still succeeds.
        const Reply wrong = verify(verifyPath, id, mobile, wrongCode(code));
        EXPECT_EQ(wrong.status, 400);
        EXPECT_EQ(wrong.msg, "验证码错误");
        EXPECT_EQ(verify(verifyPath, id, "13800000002", code).status, 400) << "another number";
        EXPECT_EQ(verify(verifyPath, id, mobile, code).status, 200);

        // The verified code serves its own number only, with its own id.
        RequestParams otherNumber = reset;
        otherNumber.set("mobile", "13800000002");
        EXPECT_EQ(post(setPath, otherNumber).status, 400);
        RequestParams otherId = reset;
        otherId.set("id", QString::number(id + 100));
        EXPECT_EQ(post(setPath, otherId).status, 400);
        // Built from scratch so that the code field is absent, not empty.
        RequestParams noCode { { "mobile", mobile }, { "pwd", "newpass1" }, { "id", QString::number(id) } };
        EXPECT_EQ(post(setPath, noCode).status, 400);
        RequestParams badPassword = reset;
        badPassword.set("pwd", "a b c!");
        EXPECT_EQ(post(setPath, badPassword).status, 400);

        // The four refused requests above must leave the verified code usable, otherwise this one
        // would fail.
        EXPECT_EQ(post(setPath, reset).status, 200);
        EXPECT_FALSE(grantToken(mobile, "newpass1", true).isEmpty());
        EXPECT_TRUE(grantToken(mobile, "demo1234", true).isEmpty());
        RequestParams again = reset;
        // A different, acceptable password makes sure that the refusal comes from the spent code.
        again.set("pwd", "another1");
        EXPECT_EQ(post(setPath, again).status, 400) << "a code allows one change";
    }
}

TEST_F(DemoSmsTest, CodeLastsTenMinutesAndAFewTries)
{
    const QString mobile = "13800000001";
    qint64 id = requestCode(mobile, "2");
    // At exactly the lifetime the code is already refused, so the limit itself no longer counts as
    // valid.
    nowMs += DemoService::kSmsCodeLifetimeMs;
    EXPECT_EQ(verify("/api/doctor/verfity-code", id, mobile, sent.value(mobile)).status, 400);

    id = requestCode(mobile, "2");
    // One millisecond before expiry, so the refusals that follow come from the wrong tries and not
    // from age.
    nowMs += DemoService::kSmsCodeLifetimeMs - 1;
    for (int i = 0; i < DemoService::kSmsCodeAttempts; ++i)
        EXPECT_EQ(verify("/api/doctor/verfity-code", id, mobile, wrongCode(sent.value(mobile))).status, 400);
    // Even the correct code is refused once the permitted number of wrong tries is used up.
    EXPECT_EQ(verify("/api/doctor/verfity-code", id, mobile, sent.value(mobile)).status, 400);

    // A new code replaces the earlier one.
    const qint64 first = requestCode(mobile, "2");
    // Copied now, because the next request overwrites the entry for this number.
    const QString firstCode = sent.value(mobile);
    const qint64 second = requestCode(mobile, "2");
    EXPECT_NE(first, second);
    // The clock has not moved and the code matches its id, so only the newer request can explain
    // the refusal.
    EXPECT_EQ(verify("/api/doctor/verfity-code", first, mobile, firstCode).status, 400);
    EXPECT_EQ(verify("/api/doctor/verfity-code", second, mobile, sent.value(mobile)).status, 200);
}

// One request serves both cases: an unknown number gets an account without roles, while an
// existing doctor keeps the doctor role and takes the new password.
TEST_F(DemoSmsTest, NameAndPasswordCreateTheNumbersAccountOrRenameIt)
{
    const struct {
        const char* mobile;
        int doctor;
        bool realnameNull;
    } cases[] = {
        { "13700000000", 0, true },
        { "13800000001", 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile);
        const qint64 id = requestCode(c.mobile, "1");
        const QString code = sent.value(c.mobile);
        const RequestParams create { { "mobile", c.mobile }, { "name", "赵六" }, { "pwd", "abc123" }, { "type", "1" },
            { "device_id", "reg-1" }, { "code", code }, { "id", QString::number(id) } };
        EXPECT_EQ(post("/api/user/set-name-pwd", create).status, 400) << "not verified yet";
        ASSERT_EQ(verify("/api/clinic/verfity-code", id, c.mobile, code).status, 200);
        EXPECT_EQ(post("/api/user/set-name-pwd", create).status, 200);
        EXPECT_EQ(post("/api/user/set-name-pwd", create).status, 400) << "a code allows one change";

        // The manager client accepts the sign-in although the account has no manager role, which
        // is checked below.
        const QString token = grantToken(c.mobile, "abc123", false);
        ASSERT_FALSE(token.isEmpty());
        const Reply judged = post("/api/user/judge", { { "access_token", token } });
        const QJsonObject data = judged.answer.value_or(QJsonObject()).value("data").toObject();
        EXPECT_EQ(data.value("doctor").toInt(), c.doctor);
        EXPECT_EQ(data.value("manager").toInt(), 0);
        // The new account has a JSON null here even though a name was sent. A missing key would
        // not pass, since isNull() is false for an undefined value.
        EXPECT_EQ(data.value("realname").isNull(), c.realnameNull);
    }
}

// A wrong current password gives 400 even with a valid token, and a missing token gives 401 even
// with the correct password. Neither attempt may change the password, as the valid request still
// relies on the old one.
TEST_F(DemoSmsTest, PasswordChangeChecksTheCurrentPassword)
{
    const QString token = grantToken("13800000002", "demo1234", false);
    ASSERT_FALSE(token.isEmpty());
    const Reply wrong = post(
        "/api/user/change-pwd", { { "access_token", token }, { "oldpwd", "demo12345" }, { "newpwd", "fresh123" } });
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.msg, "原密码错误");
    EXPECT_EQ(post("/api/user/change-pwd", { { "oldpwd", "demo1234" }, { "newpwd", "fresh123" } }).status, 401);
    EXPECT_EQ(
        post("/api/user/change-pwd", { { "access_token", token }, { "oldpwd", "demo1234" }, { "newpwd", "fresh123" } })
            .status,
        200);
    EXPECT_FALSE(grantToken("13800000002", "fresh123", false).isEmpty());
    EXPECT_TRUE(grantToken("13800000002", "demo1234", false).isEmpty());
}

} // namespace
