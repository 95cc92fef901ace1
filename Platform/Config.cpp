/*
 * Reads the INI settings once into a hash of trimmed strings, which lookups then use without going
 * back to the file. A missing file is no error: it gives an empty configuration that still
 * remembers its path.
 */
#include "Platform/Config.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

QString Config::defaultPath()
{
    const QString env = qEnvironmentVariable("QUORDOCTOR_CONFIG");
    // A variable that is set but empty counts as unset.
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quordoctor/config.ini");
}

Config Config::load()
{
    return fromFile(defaultPath());
}

Config Config::fromFile(const QString& path)
{
    Config config;
    config.m_path = path;
    if (!QFileInfo::exists(path))
        return config;
    QSettings ini(path, QSettings::IniFormat);
    const QStringList keys = ini.allKeys();
    for (const QString& key : keys) {
        // An inline "; comment" after a value is part of the value for QSettings; drop it.
        QString v = ini.value(key).toString();
        // The space is part of the match: "abc ; note" becomes "abc", while "a;b" stays whole.
        const qsizetype semi = v.indexOf(QStringLiteral(" ;"));
        if (semi >= 0)
            v = v.left(semi);
        config.m_values.insert(key, v.trimmed());
    }
    return config;
}

QString Config::value(QAnyStringView key, const QString& fallback) const
{
    // The fallback stands in for an absent key only; a key present with an empty value returns
    // that empty value.
    return m_values.value(key.toString(), fallback);
}

void Config::setValue(const QString& key, const QString& value)
{
    m_values.insert(key, value);
}

} // namespace platform
