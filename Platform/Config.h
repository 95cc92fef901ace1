#pragma once

#include <QAnyStringView>
#include <QHash>
#include <QString>

namespace platform {

// The build settings (hosts, kit ids and keys, OAuth client secrets, trial accounts), read at start
// from an INI file so that no secret lives in the source.
class Config final {
public:
    Config() = default;
    static Config load(); // $QUORDOCTOR_CONFIG, else $XDG_CONFIG_HOME/quordoctor/config.ini
    static Config fromFile(const QString& path);
    static QString defaultPath();

    QString value(QAnyStringView key, const QString& fallback = {}) const; // key as "group/name"
    void setValue(const QString& key, const QString& value);
    QString sourcePath() const { return m_path; }

private:
    QHash<QString, QString> m_values;
    QString m_path;
};

} // namespace platform
