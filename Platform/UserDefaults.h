#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform {

// The app's key-value store, kept as an INI file. Keys are the app's own names; they are stored
// escaped so that "/" or "\" in a key never turns into an INI group.
class UserDefaults final {
public:
    explicit UserDefaults(const QString& filePath);
    static QString defaultPath();

    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    bool contains(const QString& key) const;

    void setObject(const QString& key, const QVariant& value);
    void removeObjectForKey(const QString& key);
    void synchronize();

    QString filePath() const;
    QStringList allKeys() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
