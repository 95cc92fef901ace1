#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <memory>

namespace platform {

// The platform's date formatter: patterns are Unicode TR35 date patterns ("yyyy-MM-dd HH:mm:ss",
// "EEEE ah:mm", "M月d日"), read letter for letter as the phone reads them, with the Chinese (China)
// locale and the device's time zone. Parsing takes the whole text or nothing: a text that does not
// match the pattern, names a day that does not exist or has anything left over gives an invalid
// QDateTime. Not shared between threads; each thread makes its own.
class DateFormat final {
public:
    explicit DateFormat(const QString& pattern);
    ~DateFormat();
    DateFormat(const DateFormat&) = delete;
    DateFormat& operator=(const DateFormat&) = delete;

    QString pattern() const { return m_pattern; }

    // The moment in the device's time zone; a null QString for an invalid date.
    QString format(const QDateTime& date) const;
    // A local-time QDateTime; fields the pattern lacks take their values of 1970-01-01 00:00:00.
    QDateTime parse(const QString& text) const;

    static QString format(const QDateTime& date, const QString& pattern);
    static QDateTime parse(const QString& text, const QString& pattern);

    // The locale's own pattern for a skeleton, through ICU's pattern generator: for "j", the hour the
    // locale prefers ("H时" in zh_CN, "h a" in en_US). The device's locale unless another is given.
    static QString bestPattern(const QString& skeleton, const QLocale& locale = QLocale());

private:
    struct Formatter;
    QString m_pattern;
    std::unique_ptr<Formatter> m_format;
};

} // namespace platform
