#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "support/Harness.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <atomic>

namespace {

TEST(SecretServiceKeychain, KeepsSecretsInTheSecretServiceAcrossInstances)
{
    const QString service = QStringLiteral("quordoctor-test");
    {
        platform::SecretServiceKeychain keychain(service);
        EXPECT_FALSE(keychain.read("psw").has_value());
        ASSERT_TRUE(keychain.write("psw", QStringLiteral("密码abc123")));
        EXPECT_TRUE(keychain.persistent());
        EXPECT_EQ(keychain.read("psw"), QStringLiteral("密码abc123"));
    }
    platform::SecretServiceKeychain again(service);
    EXPECT_EQ(again.read("psw"), QStringLiteral("密码abc123"));
    again.remove("psw");
    platform::SecretServiceKeychain third(service);
    EXPECT_FALSE(third.read("psw").has_value());
}

TEST(NoSecretService, SecretsLiveForTheRunOnlyAndNeverInAFile)
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    platform::SecretServiceKeychain keychain(QStringLiteral("quordoctor-test"));
    EXPECT_FALSE(keychain.write("TYPwd", QStringLiteral("trial-secret-42")));
    EXPECT_FALSE(keychain.persistent());
    EXPECT_EQ(keychain.read("TYPwd"), QStringLiteral("trial-secret-42"));

    platform::SecretServiceKeychain nextRun(QStringLiteral("quordoctor-test"));
    EXPECT_FALSE(nextRun.read("TYPwd").has_value());

    // Nothing under the temporary home holds the secret.
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("trial-secret-42")) << f.fileName().toStdString();
    }
}

// A secret service that takes the name and every call, and never answers: what a keyring waiting at
// an unlock prompt, or a hung one, looks like to the app.
class SilentSecretService final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override
    {
        ++calls;
        return true;
    }
    std::atomic<int> calls { 0 };
};

// Guarded by the test's ctest timeout, not by a timed assertion: a wait without bound would hang it.
TEST(UnansweringSecretService, CallsComeBackAndSecretsLiveForTheRunOnly)
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("silent"));
    ASSERT_TRUE(bus.isConnected());
    SilentSecretService service;
    ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.secrets")));

    platform::SecretServiceKeychain keychain(QStringLiteral("quordoctor-test"));
    EXPECT_FALSE(keychain.write("psw", QStringLiteral("密码abc123")));
    EXPECT_GT(service.calls.load(), 0) << "the keychain asked the silent service";
    EXPECT_FALSE(keychain.persistent());
    EXPECT_EQ(keychain.read("psw"), QStringLiteral("密码abc123"));
    // Not asked again in this run: the next calls answer from memory.
    EXPECT_FALSE(keychain.write("TYPwd", QStringLiteral("trial-secret-42")));
    EXPECT_EQ(keychain.read("TYPwd"), QStringLiteral("trial-secret-42"));
    keychain.remove("psw");
    EXPECT_FALSE(keychain.read("psw").has_value());

    platform::SecretServiceKeychain nextRun(QStringLiteral("quordoctor-test"));
    EXPECT_FALSE(nextRun.read("TYPwd").has_value());
    EXPECT_FALSE(nextRun.persistent());

    bus.unregisterService(QStringLiteral("org.freedesktop.secrets"));
    bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(QStringLiteral("silent"));
}

} // namespace
