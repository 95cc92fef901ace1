/*
 * Runs the demo service on the harness server and checks its answers, from the token grant to the
 * mapping of each record. grant() and tokenFor() trade a username and password for a token, and
 * post() sends that token with the later requests. A Reply carries the status, the message, the
 * raw JSON answer and the mapped records, so a test can compare the JSON with the record made from
 * it. Several tests change the service's state, by logging in to a clinic or creating a role, and
 * there the order of the requests is part of what is tested.
 */
#include "standin/DemoService.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Account/accessToken.h"
#include "Models/Base/RoleJudgement.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Models/Clinic/DivideModel.h"
#include "Models/Contacts/FriendRequestListModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Network/BaseRequest.h"
#include "support/Harness.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using standin::DemoService;

namespace {

using Reply = harness::RequestOutcome;

// A missing group or key gives an empty string instead of an error, because the QJsonValue
// conversions fall back to defaults. A misspelt name would therefore show up later as a refused
// grant.
QString setting(const char* group, const char* key)
{
    return DemoService::fixture(QStringLiteral("app_config"))
        .value(QLatin1String(group))
        .toObject()
        .value(QLatin1String(key))
        .toString();
}

// googletest builds a new fixture object for each TEST_F, so every test starts with its own
// DemoService and gets its own tokens.
class DemoServiceTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        // The base class sets itself up first, because the next line already uses server().
        AppTest::SetUp();
        demo.install(server());
    }

    // The path goes on unchanged, which is why the tests can pass "/api/...", "api/..." or a full
    // URL. With a record class the mapped answer is read from result for one record and from list
    // for an array; without one, tests look only at the status or the raw answer.
    Reply post(const QString& path, const RequestParams& params, const RecordClass* cls = nullptr)
    {
        return harness::sendRequest(path, params, cls);
    }

    // Returns the raw JSON answer of a token request, including a refusal, so callers can look at
    // either the token or the message.
    QJsonObject grant(const QString& username, const QString& password, bool doctorClient,
        std::optional<QString> secret = std::nullopt, const QString& grantType = "password")
    {
        // Only nullopt selects the client's own secret. An empty string is sent as it is, which
        // the "no secret" case relies on.
        if (!secret)
            secret = setting("oauth", doctorClient ? "doctor_client_secret" : "manager_client_secret");
        // client_id follows doctorClient alone, so a caller can pair one client's id with the
        // other client's secret.
        const Reply reply = post(server().baseUrl() + "/oauth/auth",
            { { "username", username }, { "password", password }, { "grant_type", grantType },
                { "client_id", doctorClient ? "qrv_doctor" : "qrv_manager" }, { "client_secret", *secret } });
        // EXPECT is used because an ASSERT macro returns without a value and cannot stand in a
        // function that returns one. Without an answer the caller gets an empty object, and its
        // lookups give empty strings.
        EXPECT_TRUE(reply.answer.has_value());
        return reply.answer.value_or(QJsonObject());
    }

    // Works for the accounts that share the common demo password; the trial accounts have their
    // own and go through grant(). A refused grant gives an empty token, which the record paths
    // answer with 401.
    QString tokenFor(const QString& username, bool doctorClient)
    {
        return grant(username, "demo1234", doctorClient).value("access_token").toString();
    }

    DemoService demo;
};

// Covers both clients, each with a numbered account and a trial account whose name and password
// come from the app_config fixture.
TEST_F(DemoServiceTest, GrantAnswersATokenForEveryDemoAccount)
{
    const struct {
        QString username;
        QString password;
        bool doctorClient;
    } cases[] = {
        { "13800000001", "demo1234", true },
        { "13800000002", "demo1234", false },
        { setting("trial", "doctor_user"), setting("trial", "password"), true },
        { setting("trial", "manager_user"), setting("trial", "password"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.username.toStdString());
        const QJsonObject answer = grant(c.username, c.password, c.doctorClient);
        // The type is checked on the raw JSON, before fromAnswer maps it: the lifetime must travel
        // as the string "7200", not as a number.
        EXPECT_TRUE(answer.value("expires_in").isString());
        const accessToken token = accessToken::fromAnswer(answer);
        EXPECT_GE(token.access_token.size(), 32);
        EXPECT_EQ(token.expires_in, "7200");
        EXPECT_EQ(token.token_type, "Bearer");
    }
    // Two grants for the same account must give different tokens. Two refused grants would fail
    // here too, as both would be empty strings.
    EXPECT_NE(tokenFor("13800000001", true), tokenFor("13800000001", true));
}

// Each case differs from a valid grant in one respect, so the expected message can be tied to that
// one cause.
TEST_F(DemoServiceTest, GrantRefusesWithoutAToken)
{
    const QString doctorSecret = setting("oauth", "doctor_client_secret");
    const QString managerSecret = setting("oauth", "manager_client_secret");
    // A wrong password and an unknown account share one message, so the answer does not tell
    // whether a number has an account. Client errors and an unsupported grant type have messages
    // of their own.
    const struct {
        const char* why;
        QString username;
        QString password;
        bool doctorClient;
        QString secret;
        QString grantType;
        const char* msg;
    } cases[] = {
        { "wrong password", "13800000001", "demo12345", true, doctorSecret, "password", "账号或密码错误" },
        { "no password", "13800000001", "", true, doctorSecret, "password", "账号或密码错误" },
        { "unknown account", "13800009999", "demo1234", true, doctorSecret, "password", "账号或密码错误" },
        { "another account's trial password", "13800000001", setting("trial", "password"), true, doctorSecret,
            "password", "账号或密码错误" },
        { "the other client's secret", "13800000001", "demo1234", true, managerSecret, "password", "客户端认证失败" },
        { "no secret", "13800000002", "demo1234", false, "", "password", "客户端认证失败" },
        { "other grant", "13800000001", "demo1234", true, doctorSecret, "client_credentials", "不支持的授权方式" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QJsonObject answer = grant(c.username, c.password, c.doctorClient, c.secret, c.grantType);
        EXPECT_FALSE(answer.contains("access_token"));
        // isNull() is stricter than isEmpty(): the mapping must leave the token unset, not set it
        // to an empty string.
        EXPECT_TRUE(accessToken::fromAnswer(answer).access_token.isNull());
        EXPECT_EQ(answer.value("msg").toString(), QString::fromUtf8(c.msg));
    }
}

// Sends 20 paths with 3 tokens each, 60 requests in all, and expects the same refusal from each of
// them. A new path that needs a token belongs in this list.
TEST_F(DemoServiceTest, RecordPathsRefuseAMissingOrUnknownToken)
{
    const QStringList paths
        = { "/api/doctor/info", "/api/manager/info", "/api/doctor/info-for-id", "api/manager/clinic-list",
              "/api/clinic/info", "api/doctor/invites", "/api/clinic/doctor/list", "api/clinic/admin-list",
              "/api/doctor/service/list", "/api/clinic/service/list", "/api/dividend/list", "/api/user/qualification",
              "/api/clinic/qualification", "api/friend/invite", "api/friend/pend-invite", "/api/user/judge",
              "/api/user/set-device-id", "/api/doctor/step", "api/manager/login-log", "/api/clinic/service/create" };
    // The three cases are no token at all, an unknown one and an empty one.
    const std::optional<QVariant> tokens[] = { std::nullopt, QVariant("not-a-token"), QVariant("") };
    for (const QString& path : paths) {
        for (const auto& token : tokens) {
            SCOPED_TRACE(path.toStdString());
            // Both ids belong to existing demo records, so the refusal cannot come from an unknown
            // id. The record class can be the same for every path because a refused answer has no
            // data to map.
            const Reply reply
                = post(path, { { "access_token", token }, { "id", QVariant(101) }, { "clinic_id", QVariant(301) } },
                    RecordClass::of<DoctorInfoModel>());
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.msg, DemoService::kExpiredTokenText);
            // Stops here if there is no answer, since the next line dereferences the optional.
            ASSERT_TRUE(reply.answer);
            EXPECT_FALSE(reply.answer->contains("data"));
        }
    }
}

// Reads the records of doctor 101 through his own token, then checks what he may see of doctor
// 103.
TEST_F(DemoServiceTest, DoctorTokenReadsTheDoctorsOwnRecords)
{
    const QString token = tokenFor("13800000001", true);
    const auto doctor = record_cast<DoctorInfoModel>(
        post("/api/doctor/info", { { "access_token", token } }, RecordClass::of<DoctorInfoModel>()).result);
    // record_cast gives a pointer that is tested before use; the ASSERT ends the test instead of
    // letting the following lines dereference null.
    ASSERT_TRUE(doctor);
    EXPECT_EQ(doctor->id, 101);
    EXPECT_EQ(doctor->mobile, "13800000001");
    EXPECT_EQ(doctor->publish, 15);
    EXPECT_FALSE(doctor->easemobpassword.isEmpty());
    EXPECT_EQ(doctor->documents.size(), 5);

    const auto judged = record_cast<RoleJudgement>(
        post("/api/user/judge", { { "access_token", token } }, RecordClass::of<RoleJudgement>()).result);
    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->doctor, 1);
    EXPECT_EQ(judged->manager, 0);
    EXPECT_EQ(judged->realname, "李明");

    // member_id has to be the doctor's own. With 101 the answer holds step 2, while 103 gets 403
    // although the token is valid.
    const Reply step
        = post("/api/doctor/step", { { "access_token", token }, { "user_type", "2" }, { "member_id", 101 } });
    EXPECT_EQ(step.answer->value("data").toObject().value("step").toInt(), 2);
    EXPECT_EQ(post("/api/doctor/step", { { "access_token", token }, { "member_id", 103 } }).status, 403);

    const Reply invites = post("api/doctor/invites", { { "access_token", token } }, RecordClass::of<ClinicModel>());
    const auto rows = records_cast<ClinicModel>(invites.list.value_or(RecordList()));
    ASSERT_EQ(rows.size(), 2);
    // The row's own id, 9001, is not the id of the clinic nested in it, 301. Code that needs the
    // clinic must read clinic.id.
    EXPECT_EQ(rows[0]->id, 9001);
    EXPECT_EQ(rows[0]->clinic.id, 301);
    EXPECT_EQ(rows[0]->state, 20);
    EXPECT_EQ(rows[0]->manager_name, "王芳");

    // Another doctor's record never carries the messaging password.
    const auto colleague = record_cast<DoctorInfoModel>(post(
        "/api/doctor/info-for-id", { { "access_token", token }, { "id", 103 } }, RecordClass::of<DoctorInfoModel>())
                                                            .result);
    ASSERT_TRUE(colleague);
    EXPECT_EQ(colleague->realname, "陈静");
    // A null QString also equals "", so this holds whether the key is sent empty or left out.
    EXPECT_EQ(colleague->easemobpassword, "");

    // Friend requests are read with the doctor's id as the own id.
    const auto all = records_cast<FriendRequestListModel>(
        post("api/friend/invite", { { "access_token", token } }, RecordClass::of<FriendRequestListModel>())
            .list.value_or(RecordList()));
    EXPECT_EQ(all.size(), 4);
    const auto waiting = records_cast<FriendRequestListModel>(
        post("api/friend/pend-invite", { { "access_token", token } }, RecordClass::of<FriendRequestListModel>())
            .list.value_or(RecordList()));
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting[0]->buttonText(101), "接受");
    // The name shown is the other party's, not that of the reader 101, whose own name is 李明.
    EXPECT_EQ(waiting[0]->shownRealname(101), "陈静");
}

// Follows one manager through reading his clinics, logging in to one of them and storing a device
// id, reading the data again after each change.
TEST_F(DemoServiceTest, ManagerTokenReadsTheManagersClinicsAndRecordsItsLogIn)
{
    const QString token = tokenFor("13800000002", false);
    const auto manager = record_cast<ManagerinfoModel>(
        post("/api/manager/info", { { "access_token", token } }, RecordClass::of<ManagerinfoModel>()).result);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->id, 201);
    EXPECT_EQ(manager->mobile, "13800000002");

    const auto judged = record_cast<RoleJudgement>(
        post("/api/user/judge", { { "access_token", token } }, RecordClass::of<RoleJudgement>()).result);
    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->doctor, 0);
    EXPECT_EQ(judged->manager, 1);

    // Sends a new request on every call, so a call made after a login-log request sees its effect.
    auto clinics = [&] {
        return records_cast<ClinicModel>(
            post("api/manager/clinic-list", { { "access_token", token } }, RecordClass::of<ClinicModel>())
                .list.value_or(RecordList()));
    };
    // Returns the id of the clinic with the greatest last_login, or 0 if none has one. The values
    // are compared as text, so this depends on a format whose text order is also its time order.
    // On a tie the earlier row stays.
    auto newest = [](const QList<std::shared_ptr<ClinicModel>>& list) {
        qint64 id = 0;
        QString latest;
        for (const auto& c : list)
            if (c->last_login > latest)
                latest = c->last_login, id = c->id;
        return id;
    };
    ASSERT_EQ(clinics().size(), 2);
    EXPECT_EQ(newest(clinics()), 301);
    EXPECT_EQ(clinics()[0]->admin_count, 2);

    // Logging in to 302 must move it ahead of 301, which was the newest before.
    EXPECT_EQ(post("api/manager/login-log", { { "access_token", token }, { "clinic_id", 302 } }).status, 200);
    EXPECT_EQ(newest(clinics()), 302);
    // Leaving out clinic_id is accepted, but naming 303, which this manager may not log in to,
    // gives 403.
    EXPECT_EQ(post("api/manager/login-log", { { "access_token", token } }).status, 200);
    EXPECT_EQ(post("api/manager/login-log", { { "access_token", token }, { "clinic_id", 303 } }).status, 403);

    EXPECT_EQ(post("/api/user/set-device-id",
                  { { "access_token", token }, { "device_id", "reg-42" }, { "device_type", "1" } })
                  .status,
        200);
    // The record is fetched again because status 200 alone would not show that the device id was
    // stored.
    const auto again = record_cast<ManagerinfoModel>(
        post("/api/manager/info", { { "access_token", token } }, RecordClass::of<ManagerinfoModel>()).result);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->device_id, "reg-42");
}

// Every answer of the demo maps into its record without a key the record does not know, so the
// fixtures and the records cannot drift apart unnoticed.
TEST_F(DemoServiceTest, EveryRecordAnswerMapsWithoutUnknownKeys)
{
    // Both tokens are needed, as some of these paths answer from the records of the account that
    // is signed in.
    const QString doctor = tokenFor("13800000001", true);
    const QString manager = tokenFor("13800000002", false);
    const struct {
        QString path;
        QString token;
        // Holds only what the path needs besides the token, which the loop adds for each case.
        QList<std::pair<QString, QVariant>> params;
        const RecordClass* cls;
        qsizetype count; // -1: one record
    } cases[] = {
        { "/api/doctor/info", doctor, {}, RecordClass::of<DoctorInfoModel>(), -1 },
        { "/api/manager/info", manager, {}, RecordClass::of<ManagerinfoModel>(), -1 },
        { "/api/doctor/info-for-id", manager, { { "id", 104 } }, RecordClass::of<DoctorInfoModel>(), -1 },
        { "api/manager/clinic-list", manager, {}, RecordClass::of<ClinicModel>(), 2 },
        { "/api/clinic/info", doctor, { { "clinic_id", 301 } }, RecordClass::of<ClinicModel>(), -1 },
        { "api/doctor/invites", doctor, {}, RecordClass::of<ClinicModel>(), 2 },
        { "/api/clinic/doctor/list", manager, { { "clinic_id", 301 } }, RecordClass::of<DoctorInfoModel>(), 6 },
        { "api/clinic/admin-list", manager, { { "clinic_id", 301 } }, RecordClass::of<ManagerinfoModel>(), 2 },
        // Seven services of the doctor, three catalogue services still on offer and the add row.
        { "/api/doctor/service/list", doctor, { { "doctor_id", 101 }, { "clinic_id", 301 } },
            RecordClass::of<DocSevListModel>(), 11 },
        { "/api/clinic/service/list", manager, { { "clinic_id", 301 } }, RecordClass::of<ClinicServeModel>(), 4 },
        { "/api/dividend/list", doctor, { { "doctor_service_id", 7001 } }, RecordClass::of<DivideModel>(), 3 },
        { "/api/user/qualification", doctor, { { "doctor_id", 101 } }, RecordClass::of<GetIdentityImageModel>(), 5 },
        { "/api/clinic/qualification", manager, { { "clinic_id", 301 } }, RecordClass::of<GetIdentityImageModel>(), 1 },
        { "api/friend/invite", manager, {}, RecordClass::of<FriendRequestListModel>(), 2 },
        { "api/friend/pend-invite", manager, {}, RecordClass::of<FriendRequestListModel>(), 1 },
        { "/api/user/judge", manager, {}, RecordClass::of<RoleJudgement>(), -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        RequestParams params { { "access_token", c.token } };
        for (const auto& [key, value] : c.params)
            params.add(key, value);
        const Reply reply = post(c.path, params, c.cls);
        // The status comes first, so a refusal is reported with its message before the answer is
        // dereferenced. A failed ASSERT ends the whole test, and the remaining cases are not run.
        ASSERT_EQ(reply.status, 200) << reply.msg.value_or("").toStdString();
        const QJsonValue data = reply.answer->value("data");
        // sources holds the JSON as it was sent and records what was mapped from it, matched by
        // index. A single record is put in a list of one, so the same loop below serves both
        // shapes.
        QList<QJsonObject> sources;
        RecordList records;
        if (c.count < 0) {
            ASSERT_TRUE(data.isObject());
            sources << data.toObject();
            records << reply.result;
        } else {
            ASSERT_TRUE(reply.list);
            // The count is compared exactly, so adding a row to a fixture means changing the
            // number in the table as well.
            ASSERT_EQ(reply.list->size(), c.count);
            for (const QJsonValue& v : data.toArray())
                sources << v.toObject();
            records = *reply.list;
        }
        for (qsizetype i = 0; i < records.size(); ++i) {
            ASSERT_TRUE(records[i]);
            // toJson() writes the keys the record knows, so a source key missing from it is one
            // the record does not know. Only top-level key names are compared, not values, and
            // keys that the record writes beyond the source are accepted.
            const QJsonObject written = records[i]->toJson();
            for (const QString& key : sources[i].keys())
                EXPECT_TRUE(written.contains(key)) << key.toStdString();
        }
    }
}

// An account with neither role gains them through the agreement's creations; the new records map
// like the fixtures' own, and a role is created only once.
TEST_F(DemoServiceTest, RoleCreationGivesAnAccountWithoutRolesEachRoleOnce)
{
    // The account signs in through the doctor client before it has the doctor role, so a grant
    // does not depend on a role.
    const QString token = tokenFor("13800000009", true);
    // Asks the service anew each time, so the same lambda shows the roles before and after each
    // creation.
    auto judge = [&] {
        return record_cast<RoleJudgement>(
            post("/api/user/judge", { { "access_token", token } }, RecordClass::of<RoleJudgement>()).result);
    };
    ASSERT_TRUE(judge());
    EXPECT_EQ(judge()->doctor, 0);
    EXPECT_EQ(judge()->manager, 0);
    // Having no doctor record is not an error here: the status is 200 and the answer simply has no
    // data.
    const Reply none = post("/api/doctor/info", { { "access_token", token } }, RecordClass::of<DoctorInfoModel>());
    EXPECT_EQ(none.status, 200);
    EXPECT_FALSE(none.answer->contains("data"));

    // The first creation succeeds and the repeat gets 400. The name from the first one, 周宁, must
    // still be there when the record is read below.
    EXPECT_EQ(post("/api/doctor/create", { { "access_token", token }, { "realname", "周宁" } }).status, 200);
    EXPECT_EQ(post("/api/doctor/create", { { "access_token", token } }).status, 400);
    EXPECT_EQ(judge()->doctor, 1);
    const Reply doctor = post("/api/doctor/info", { { "access_token", token } }, RecordClass::of<DoctorInfoModel>());
    const auto record = record_cast<DoctorInfoModel>(doctor.result);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->realname, "周宁");
    EXPECT_EQ(record->mobile, "13800000009");
    // A newly created doctor starts with publish 0, unlike doctor 101 from the fixtures, who has
    // 15.
    EXPECT_EQ(record->publish, 0);
    EXPECT_FALSE(record->easemobpassword.isEmpty());
    for (const QString& key : doctor.answer->value("data").toObject().keys())
        EXPECT_TRUE(record->toJson().contains(key)) << key.toStdString();

    // Creating a clinic is also what gives the account its manager role, as the next judge() call
    // shows.
    EXPECT_EQ(post("/api/clinic/create", { { "access_token", token } }).status, 200);
    EXPECT_EQ(post("/api/clinic/create", { { "access_token", token } }).status, 400);
    EXPECT_EQ(judge()->manager, 1);
    // The same number now signs in through the manager client, whose token is used for the
    // manager's record and clinic list.
    const QString managerToken = tokenFor("13800000009", false);
    const Reply manager
        = post("/api/manager/info", { { "access_token", managerToken } }, RecordClass::of<ManagerinfoModel>());
    ASSERT_TRUE(record_cast<ManagerinfoModel>(manager.result));
    // The clinic request carried no name, so the manager's name comes from the doctor creation,
    // and the clinic's name below is built from it: 周宁 becomes 周宁的云诊所.
    EXPECT_EQ(record_cast<ManagerinfoModel>(manager.result)->realname, "周宁");
    const auto clinics = records_cast<ClinicModel>(
        post("api/manager/clinic-list", { { "access_token", managerToken } }, RecordClass::of<ClinicModel>())
            .list.value_or(RecordList()));
    ASSERT_EQ(clinics.size(), 1);
    EXPECT_EQ(clinics[0]->name, "周宁的云诊所");
    EXPECT_EQ(clinics[0]->admin_count, 1);
    // The doctor belongs to his own clinic.
    const auto invites = records_cast<ClinicModel>(
        post("api/doctor/invites", { { "access_token", token } }, RecordClass::of<ClinicModel>())
            .list.value_or(RecordList()));
    ASSERT_EQ(invites.size(), 1);
    EXPECT_EQ(invites[0]->clinic.id, clinics[0]->id);
    EXPECT_EQ(invites[0]->state, 20);
}

// Fetches the pages with a plain GET and no token, because they are HTML and not JSON answers that
// post() could map.
TEST_F(DemoServiceTest, AgreementPagesAreServed)
{
    QNetworkAccessManager nam;
    for (const char* page : { "/help/doctor-agreement", "/help/broker-agreement" }) {
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server().baseUrl() + page)));
        // The request is asynchronous, so the status, header and body are read only after the
        // reply has finished.
        ASSERT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // Only the start is compared, which leaves room for a charset after the media type.
        EXPECT_TRUE(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("text/html"));
        EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains("协议"));
        // The caller has to dispose of a reply. If an ASSERT leaves the loop early, the reply is
        // still deleted with nam, its parent.
        reply->deleteLater();
    }
}

// Access depends on the relation between the account and the record, not on the role alone: one
// manager may read the documents of doctor 101 and another may not.
TEST_F(DemoServiceTest, DocumentsAreReadOnlyByTheirDoctorAndTheirClinicsManagers)
{
    const QString doctor = tokenFor("13800000001", true);
    const QString manager = tokenFor("13800000002", false);
    // The trial manager has a password of its own, so its token comes from grant() directly.
    const QString trialManager
        = grant(setting("trial", "manager_user"), setting("trial", "password"), false).value("access_token").toString();
    // Doctor 101 may read his own documents but not those of 103. Belonging to clinic 301 does not
    // let him read that clinic's documents, which are answered to its managers only.
    const struct {
        QString token;
        QString path;
        const char* key;
        int id;
        int status;
    } cases[] = {
        { doctor, "/api/user/qualification", "doctor_id", 101, 200 },
        { manager, "/api/user/qualification", "doctor_id", 101, 200 },
        { trialManager, "/api/user/qualification", "doctor_id", 101, 403 },
        { doctor, "/api/user/qualification", "doctor_id", 103, 403 },
        { manager, "/api/clinic/qualification", "clinic_id", 302, 200 },
        { doctor, "/api/clinic/qualification", "clinic_id", 301, 403 },
        { trialManager, "/api/clinic/qualification", "clinic_id", 301, 403 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.toStdString() << " " << c.id);
        EXPECT_EQ(post(c.path, { { "access_token", c.token }, { c.key, c.id } }).status, c.status);
    }
}

} // namespace
