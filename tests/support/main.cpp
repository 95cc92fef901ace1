#include "App/AppStart.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>

// One offscreen application for all the tests of an executable, with the app's font and a private
// home, so that nothing a test writes lands in the user's own configuration.
int main(int argc, char** argv)
{
    // Expected date texts hold on any machine: one zone and one locale, whatever the machine's own.
    // QUORDOCTOR_TEST_TZ runs the same tests in another zone (a plain TZ of the shell is overridden).
    const QByteArray testZone = qgetenv("QUORDOCTOR_TEST_TZ");
    qputenv("TZ", testZone.isEmpty() ? QByteArray("Asia/Shanghai") : testZone);
    tzset();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses to run as root with its sandbox; the tests load only their own pages.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --no-first-run --disable-background-networking "
            "--disable-component-update --disable-sync");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir().mkpath(home.path() + QStringLiteral("/runtime"));
        QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toUtf8());
    }
    // No shared GL context, as in the app: the web pages are tested the way it shows them.
    QApplication app(argc, argv);
    AppStart::configureApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
