/*
 * Keeps typed values under flat string keys in an INI file through one QSettings object. Names are
 * escaped on the way in and unescaped only when listed, so callers never see the stored form. The
 * typed getters convert what objectForKey() finds, and a missing key turns into an empty or zero
 * value instead of an error.
 */
#include "Platform/UserDefaults.h"

#include "Platform/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
// QSettings reads "/" as a group separator; percent-style escaping keeps every key flat.
QString escapeKey(const QString& key)
{
    // "a/b" is stored as "a%2fb". The percent sign is escaped too, so a key that really reads
    // "a%2fb" becomes "a%252fb" and the two never collide.
    QString out;
    out.reserve(key.size());
    for (QChar c : key) {
        if (c == u'%' || c == u'/' || c == u'\\')
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

QString unescapeKey(const QString& key)
{
    QString out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        // A percent sign without two characters after it, or with two that are not a hex number,
        // is kept as it stands.
        if (key[i] == u'%' && i + 2 < key.size()) {
            bool ok = false;
            const int code = key.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += key[i];
    }
    return out;
}
} // namespace

UserDefaults::UserDefaults(const QString& filePath)
{
    // It holds the access token and the ID number.
    makePrivateFile(filePath);
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

QString UserDefaults::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quordoctor/defaults.ini");
}

QVariant UserDefaults::objectForKey(QAnyStringView key) const
{
    return m_settings->value(escapeKey(key.toString()));
}

QString UserDefaults::stringForKey(QAnyStringView key) const
{
    const QVariant v = objectForKey(key);
    return v.isValid() ? v.toString() : QString();
}

qint64 UserDefaults::integerForKey(QAnyStringView key) const
{
    // A missing key and text that is no number both give 0; contains() tells a missing key from a
    // stored 0.
    return objectForKey(key).toLongLong();
}

double UserDefaults::doubleForKey(QAnyStringView key) const
{
    return objectForKey(key).toDouble();
}

bool UserDefaults::boolForKey(QAnyStringView key) const
{
    const QVariant v = objectForKey(key);
    // Values read back from an INI file are strings, and QVariant would take any text but "", "0"
    // and "false" as true. Here "no" is false, while "YES" and "2" are true.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == u"true" || s == u"yes" || s.toLongLong() != 0;
    }
    return v.toBool();
}

QByteArray UserDefaults::dataForKey(QAnyStringView key) const
{
    return objectForKey(key).toByteArray();
}

bool UserDefaults::contains(QAnyStringView key) const
{
    return m_settings->contains(escapeKey(key.toString()));
}

void UserDefaults::setObject(QAnyStringView key, const QVariant& value)
{
    // An invalid variant stands for no value: the key goes away, and contains() then answers
    // false.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    m_settings->setValue(escapeKey(key.toString()), value);
}

void UserDefaults::removeObjectForKey(QAnyStringView key)
{
    m_settings->remove(escapeKey(key.toString()));
}

void UserDefaults::synchronize()
{
    m_settings->sync();
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}

QStringList UserDefaults::allKeys() const
{
    QStringList keys;
    const QStringList raw = m_settings->allKeys();
    for (const QString& k : raw)
        keys << unescapeKey(k);
    return keys;
}

} // namespace platform
