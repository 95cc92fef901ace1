#include "standin/DemoService.h"
#include "standin/StandInServer.h"
#include "support/Harness.h"

#include <QFile>
#include <QTemporaryDir>

using standin::DemoService;

namespace {

// One run of the service: its own server, its sessions kept in `store`.
struct ServiceRun {
    explicit ServiceRun(const QString& store)
    {
        demo.install(server);
        demo.setSessionStore(store);
        ok = server.start();
    }
    harness::RequestOutcome signIn()
    {
        const QString secret
            = DemoService::fixture("app_config").value("oauth").toObject().value("doctor_client_secret").toString();
        return harness::sendRequest(server.baseUrl() + "/oauth/auth",
            { { "username", "13800000001" }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_doctor" }, { "client_secret", secret } });
    }
    int call(const QString& path, const QString& token)
    {
        return harness::sendRequest(server.baseUrl() + path, { { "access_token", QVariant(token) } }).status;
    }

    standin::StandInServer server;
    DemoService demo;
    bool ok = false;
};

using DemoSessionsTest = harness::AppTest;

// A signed-in app goes on after the service restarts, as with a real server; the file keeps no token.
TEST_F(DemoSessionsTest, SignInsSurviveARestartAndTheFileHoldsNoToken)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("standin/sessions.json");
    QString token;
    {
        ServiceRun first(store);
        ASSERT_TRUE(first.ok);
        token = first.signIn().answer.value_or(QJsonObject()).value("access_token").toString();
        ASSERT_FALSE(token.isEmpty());
    }
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(token.toUtf8()));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    file.close();

    ServiceRun second(store);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.call("/api/cooperative/list", token), 200);
    EXPECT_EQ(second.call("/api/cooperative/list", "not-a-token"), 401);
    // Signed out, the token is refused after a restart too.
    EXPECT_EQ(second.call("/api/user/logout", token), 200);
    ServiceRun third(store);
    ASSERT_TRUE(third.ok);
    EXPECT_EQ(third.call("/api/cooperative/list", token), 401);
}

} // namespace
