/*
 * Describes this machine as a device and gives it a lasting identifier. The identifier is looked
 * up in memory, then in the settings file, and is created and written only when neither has a
 * usable one.
 */
#include "Platform/kits/LocalDevice.h"

#include "Platform/PrivateFiles.h"

#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

namespace platform {

namespace {
constexpr auto kIdentifierKey = "identifierForVendor";
}

QString LocalDevice::defaultSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/platform/device.ini");
}

LocalDevice::LocalDevice(const QString& settingsPath)
    : m_settingsPath(settingsPath)
{
}

QString LocalDevice::identifierForVendor()
{
    if (!m_identifier.isEmpty())
        return m_identifier;
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    const QString stored = settings.value(QLatin1String(kIdentifierKey)).toString();
    // The stored text must parse as a non-null UUID; an absent or damaged entry is replaced by a
    // new identifier.
    if (!QUuid::fromString(stored).isNull()) {
        m_identifier = stored;
        return m_identifier;
    }
    // Upper-case hex with dashes, as the phone writes it.
    m_identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The file is prepared before the identifier goes into it.
    makePrivateFile(m_settingsPath);
    settings.setValue(QLatin1String(kIdentifierKey), m_identifier);
    // Written out now instead of at some later flush, so that the next run finds the same
    // identifier.
    settings.sync();
    return m_identifier;
}

QString LocalDevice::model() const
{
    return isSimulator() ? QString::fromLatin1(kSimulatorModel) : QStringLiteral("Desktop");
}

QString LocalDevice::systemName() const
{
    return QSysInfo::productType();
}

QString LocalDevice::systemVersion() const
{
    return QSysInfo::productVersion();
}

} // namespace platform
