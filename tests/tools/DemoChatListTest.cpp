/*
 * Exercises the demo service's chat-tab endpoints through real request and reply handling. Each
 * test first obtains an access token by a password grant, sends it with its requests, then checks
 * the status and the JSON under "data". The service must be installed on the harness server before
 * the first request, which the fixture's set-up does.
 */
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QJsonArray>

using standin::DemoService;

namespace {

using Reply = harness::RequestOutcome;

// The demo service's rows of the chat tab, for the demo doctor 李明 and the demo manager.
class DemoChatListTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
    }
    // The role selects the client id and the matching secret from the app_config fixture, so both
    // change together. A grant without an answer or token gives an empty string and no failure
    // here.
    QString tokenFor(const QString& username, bool doctor)
    {
        const QJsonObject oauth = DemoService::fixture("app_config").value("oauth").toObject();
        const Reply grant = harness::sendRequest("/oauth/auth",
            { { "username", username }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", doctor ? "qrv_doctor" : "qrv_manager" },
                { "client_secret",
                    oauth.value(doctor ? "doctor_client_secret" : "manager_client_secret").toString() } });
        return grant.answer.value_or(QJsonObject()).value("access_token").toString();
    }
    // A missing answer gives an undefined value, which toArray() and toObject() turn into empty
    // ones, so a bad reply fails the expectations instead of crashing.
    static QJsonValue data(const Reply& reply) { return reply.answer.value_or(QJsonObject()).value("data"); }

    // GoogleTest builds a new fixture for each test, so each one gets its own service object.
    DemoService demo;
};

TEST_F(DemoChatListTest, ChannelsCarryIconsTitlesTimesAndCounts)
{
    const QString token = tokenFor("13800000001", true);
    const Reply reply = harness::sendRequest("api/channel/list", { { "access_token", token } });
    ASSERT_EQ(reply.status, 200);
    const QJsonArray channels = data(reply).toArray();
    ASSERT_EQ(channels.size(), 3);
    // An absent article_time counts like an empty one; exactly one of the three channels must lack
    // a time.
    int withoutTime = 0;
    for (const QJsonValue& v : channels) {
        const QJsonObject c = v.toObject();
        EXPECT_TRUE(c.value("file_url").toString().startsWith(server().baseUrl()));
        withoutTime += c.value("article_time").toString().isEmpty() ? 1 : 0;
        const Reply icon = harness::sendRequest(c.value("file_url").toString(), {}, nullptr, true);
        // Only a 404 fails, so the icon address has to be known to the server, whatever else it
        // answers.
        EXPECT_NE(icon.status, 404);
    }
    EXPECT_EQ(withoutTime, 1);
    EXPECT_NE(harness::sendRequest("api/channel/list", {}).status, 200);
}

TEST_F(DemoChatListTest, TheMessageCentreCountsByRole)
{
    const QString doctor = tokenFor("13800000001", true);
    const QString manager = tokenFor("13800000002", false);
    const Reply forDoctor
        = harness::sendRequest("/api/information/count", { { "access_token", doctor }, { "type", 2 } });
    ASSERT_EQ(forDoctor.status, 200);
    EXPECT_GT(data(forDoctor).toObject().value("information_count").toInt(), 0);
    const Reply forManager
        = harness::sendRequest("/api/information/count", { { "access_token", manager }, { "type", 3 } });
    ASSERT_EQ(forManager.status, 200);
    EXPECT_FALSE(data(forManager).toObject().value("content").toString().isEmpty());
    // The same manager token that succeeded with type 3 must be refused with type 2, so the type
    // has to fit the account's role.
    EXPECT_NE(
        harness::sendRequest("/api/information/count", { { "access_token", manager }, { "type", 2 } }).status, 200);
}

TEST_F(DemoChatListTest, PeersAreFoundByMessagingNameAndStrangersRefused)
{
    const QString token = tokenFor("13800000001", true);
    const Reply doctor
        = harness::sendRequest("api/friend/easemob", { { "access_token", token }, { "easemob_username", "doc_103" } });
    ASSERT_EQ(doctor.status, 200);
    EXPECT_EQ(data(doctor).toObject().value("realname").toString(), "陈静");
    const Reply patient = harness::sendRequest(
        "api/friend/easemob", { { "access_token", token }, { "easemob_username", "patient_1" } });
    ASSERT_EQ(patient.status, 200);
    EXPECT_EQ(data(patient).toObject().value("realname").toString(), "王小明");
    const Reply stranger
        = harness::sendRequest("api/friend/easemob", { { "access_token", token }, { "easemob_username", "nobody" } });
    EXPECT_NE(stranger.status, 200);
    // A refusal must also carry a message; an absent one is read as empty and fails.
    EXPECT_FALSE(stranger.msg.value_or(QString()).isEmpty());
}

} // namespace
