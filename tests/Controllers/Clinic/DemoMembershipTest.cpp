/*
 * Calls the demo service's manager, invitation and dividends paths directly, with no screen
 * involved, and checks status, message and data. SetUp installs a new service for each test and
 * obtains the token that send() adds to each request. call() keeps its outcome in last, where
 * data() reads it, while adminIds() goes through send() and leaves last alone. The service
 * remembers what earlier calls did, so the order of calls within a test is part of what is tested.
 */
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QJsonObject>

namespace demomembershiptest {
namespace {

// The demo service's membership paths, as the demo manager of clinic 301 (manager 201) calls them.
class DemoMembershipTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
        const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
        const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
            RequestParams { { "grant_type", QVariant("password") }, { "client_id", QVariant("qrv_manager") },
                { "client_secret", QVariant(oauth.value("manager_client_secret").toString()) },
                { "username", QVariant("13800000002") }, { "password", QVariant("demo1234") } });
        ASSERT_TRUE(grant.answer);
        token = grant.answer->value("access_token").toString();
    }

    // Status and message of one call with the token and clinic 301 before the given pairs.
    std::pair<int, QString> call(const char* path, std::initializer_list<std::pair<const char*, QVariant>> pairs)
    {
        // Replaces the previous outcome, so data() describes the latest call(). An answer without
        // a message is reported as an empty string.
        last = send(path, pairs);
        return { last.status, last.msg.value_or(QString()) };
    }
    harness::RequestOutcome send(const char* path, std::initializer_list<std::pair<const char*, QVariant>> pairs)
    {
        RequestParams params { { "access_token", QVariant(token) }, { "clinic_id", QVariant(301) } };
        for (const auto& [key, value] : pairs)
            params.add(QString::fromLatin1(key), value);
        return harness::sendRequest(QString::fromLatin1(path), params);
    }
    // A missing answer or missing data ends as an empty object, from which an absent number reads
    // as 0.
    QJsonObject data() const { return last.answer.value_or(QJsonObject()).value("data").toObject(); }
    // Asks the service anew each time, so it shows the effect of the calls made so far. A failed
    // request gives an empty list.
    QList<qint64> adminIds()
    {
        QList<qint64> ids;
        const harness::RequestOutcome list = send("api/clinic/admin-list", {});
        for (const QJsonValue& v : list.answer.value_or(QJsonObject()).value("data").toArray())
            ids << v.toObject().value("id").toInteger();
        return ids;
    }

    std::unique_ptr<standin::DemoService> demo;
    QString token;
    harness::RequestOutcome last;
};

// Manager 203 goes through a full round: present and refused as a duplicate, deleted, then added
// again with the same name and mobile and back under the same id.
TEST_F(DemoMembershipTest, ManagersAreDeletedAndAddedButNeverOneself)
{
    ASSERT_TRUE(adminIds().contains(203));
    // 201 is the manager who holds the token, so this is the attempt to delete oneself.
    EXPECT_EQ(call("api/manager/delete", { { "manager_id", 201 } }).first, 400);
    EXPECT_EQ(call("api/manager/add", { { "name", "赵强" }, { "mobile", "13800000007" } }),
        std::make_pair(400, QStringLiteral("TA已是公司的管理员。")));
    EXPECT_EQ(call("api/manager/delete", { { "manager_id", 203 } }).first, 200);
    EXPECT_FALSE(adminIds().contains(203));
    // An empty list would pass the check above as well; finding 201 shows that the list was really
    // answered.
    EXPECT_TRUE(adminIds().contains(201));
    const auto unknown = call("api/manager/add", { { "name", "何平" }, { "mobile", "13900009999" } });
    EXPECT_EQ(unknown.first, 400);
    // An unknown mobile gets 400 just as a duplicate does, so only the message tells the two
    // apart.
    EXPECT_NE(unknown.second, "TA已是公司的管理员。");
    EXPECT_EQ(call("api/manager/add", { { "name", "赵强" }, { "mobile", "13800000007" } }).first, 200);
    EXPECT_TRUE(adminIds().contains(203));

    call("api/manager/invite-admin", { { "name", "何平" }, { "mobile", "13900009999" } });
    // Has to be read before the next call() replaces the outcome.
    const qint64 first = data().value("id").toInteger();
    call("/api/invite/link", { { "type", "1" }, { "other_id", "0" } });
    EXPECT_NE(data().value("id").toInteger(), first);
    // A missing id would read as 0, so this shows that the first invitation did return one.
    EXPECT_GT(first, 0);
}

TEST_F(DemoMembershipTest, DoctorsAreInvitedInvitationsRepeatedOrWithdrawnAndTheFlagKept)
{
    EXPECT_EQ(call("api/clinic/doctor/invite", { { "name", "何平" }, { "mobile", "13900009999" } }),
        std::make_pair(400, QStringLiteral("医生不存在")));
    ASSERT_EQ(call("api/clinic/doctor/invite", { { "name", "孙悦" }, { "mobile", "13800000006" } }).first, 200);
    // A new invitation starts in state 0, and the mobile has been matched to doctor 106.
    EXPECT_EQ(data().value("state").toInteger(), 0);
    EXPECT_EQ(data().value("doctor_id").toInteger(), 106);

    // 9005 was refused, 9004 is pending.
    EXPECT_EQ(call("/api/clinic/doctor/repeat-invite", { { "invite_id", 9005 } }).first, 200);
    // The same call now gets 400: the first repeat has changed the invitation, so it can't be
    // repeated again.
    EXPECT_EQ(call("/api/clinic/doctor/repeat-invite", { { "invite_id", 9005 } }).first, 400);
    EXPECT_EQ(call("/api/clinic/doctor/delete-invite", { { "invite_id", 9004 } }).first, 200);
    // A withdrawn invitation can't be withdrawn a second time.
    EXPECT_EQ(call("/api/clinic/doctor/delete-invite", { { "invite_id", 9004 } }).first, 400);

    // With action the path reports the flag, with dividends it sets it. The sequence reads 0, sets
    // 1 and reads 1 again; the last read proves that the value was kept and not just echoed by the
    // call that set it.
    ASSERT_EQ(call("/api/doctor/service/dividends", { { "doctor_id", 101 }, { "action", 1 } }).first, 200);
    EXPECT_EQ(data().value("dividends").toInteger(), 0);
    ASSERT_EQ(call("/api/doctor/service/dividends", { { "doctor_id", 101 }, { "dividends", 1 } }).first, 200);
    EXPECT_EQ(data().value("dividends").toInteger(), 1);
    call("/api/doctor/service/dividends", { { "doctor_id", 101 }, { "action", 1 } });
    EXPECT_EQ(data().value("dividends").toInteger(), 1);
    // Only a bound doctor has the flag.
    EXPECT_EQ(call("/api/doctor/service/dividends", { { "doctor_id", 104 }, { "action", 1 } }).first, 400);
}

} // namespace
} // namespace demomembershiptest
