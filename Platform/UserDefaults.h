#pragma once

#include <QAnyStringView>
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

    QVariant objectForKey(QAnyStringView key) const;
    QString stringForKey(QAnyStringView key) const;
    qint64 integerForKey(QAnyStringView key) const;
    double doubleForKey(QAnyStringView key) const;
    bool boolForKey(QAnyStringView key) const;
    QByteArray dataForKey(QAnyStringView key) const;
    bool contains(QAnyStringView key) const;

    void setObject(QAnyStringView key, const QVariant& value);
    void removeObjectForKey(QAnyStringView key);
    void synchronize();

    QString filePath() const;
    QStringList allKeys() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
