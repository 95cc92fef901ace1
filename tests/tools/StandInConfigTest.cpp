#include "standin/DemoService.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

int modeOf(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The app's configuration names its hosts and holds client secrets: the stand-in writes it for its
// owner only, whatever stood at the path before.
TEST(StandInConfig, WrittenForTheOwnerOnlyReplacingWhateverStoodAtThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray theirs = "[hosts]\napi = https://their.example\n";

    enum class Before { Nothing, OpenFile, LinkToAFile, DanglingLink };
    for (Before before : { Before::Nothing, Before::OpenFile, Before::LinkToAFile, Before::DanglingLink }) {
        SCOPED_TRACE(int(before));
        // Each case in a folder of its own; with nothing before, not even the folder is there.
        const QString base = dir.filePath(QString::number(int(before)));
        const QString path = base + QStringLiteral("/run/config.ini");
        const QString elsewhere = base + QStringLiteral("/elsewhere.ini");
        if (before != Before::Nothing) {
            ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/run")));
        }
        switch (before) {
        case Before::Nothing:
            break;
        case Before::OpenFile: {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(theirs);
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
            break;
        }
        case Before::LinkToAFile: {
            QFile f(elsewhere);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(theirs);
            f.close();
            ASSERT_TRUE(QFile::link(elsewhere, path));
            break;
        }
        case Before::DanglingLink:
            ASSERT_TRUE(QFile::link(elsewhere, path));
            break;
        }

        ASSERT_TRUE(standin::DemoService().writeAppConfig(path, QStringLiteral("http://127.0.0.1:8600")));

        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(modeOf(path), 0600);
        QSettings config(path, QSettings::IniFormat);
        EXPECT_EQ(config.value(QStringLiteral("hosts/api")).toString(), QStringLiteral("http://127.0.0.1:8600"));
        // The second host is named apart from the API host: a web-console link must not pass for an API page.
        EXPECT_EQ(config.value(QStringLiteral("hosts/second")).toString(), QStringLiteral("http://localhost:8600"));
        EXPECT_EQ(config.value(QStringLiteral("oauth/doctor_client_secret")).toString(),
            standin::DemoService::fixture(QStringLiteral("app_config"))
                .value(QStringLiteral("oauth"))
                .toObject()
                .value(QStringLiteral("doctor_client_secret"))
                .toString());
        // The link's target is left as it was: nothing written through it.
        if (before == Before::LinkToAFile) {
            EXPECT_EQ(contentsOf(elsewhere), theirs);
        }
        if (before == Before::DanglingLink) {
            EXPECT_FALSE(QFileInfo::exists(elsewhere));
        }
    }
}

} // namespace
