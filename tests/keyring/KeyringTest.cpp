#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "support/Harness.h"

#include <QFile>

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

} // namespace
