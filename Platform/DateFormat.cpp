#include "Platform/DateFormat.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU takes the default time zone from TZ (else the system's zone) the first time it is asked, the
// same source Qt's local time reads, so ICU's wall times and QDateTime's local time agree.
std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const QString& pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), icu::Locale("zh", "CN"), status);
    if (U_FAILURE(status))
        return nullptr;
    // The phone's formatter is strict: no out-of-range fields, no skipped spaces or separators.
    format->setLenient(false);
    return format;
}

// Building a formatter loads the locale's data (about 0.25 ms); pointing one at another pattern
// costs a few microseconds, and table cells write a date each.
icu::SimpleDateFormat* threadFormatter(const QString& pattern)
{
    thread_local const std::unique_ptr<icu::SimpleDateFormat> shared = makeFormatter(QString());
    if (shared)
        shared->applyPattern(toIcu(pattern));
    return shared.get();
}

QString formatWith(const icu::SimpleDateFormat* format, const QDateTime& date)
{
    if (!format || !date.isValid())
        return {};
    icu::UnicodeString out;
    format->format(UDate(date.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QDateTime parseWith(const icu::SimpleDateFormat* format, const QString& text)
{
    if (!format || text.isEmpty())
        return {};
    const icu::UnicodeString input = toIcu(text);
    icu::ParsePosition position(0);
    const UDate moment = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(moment));
}

} // namespace

QString DateFormat::bestPattern(const QString& skeleton, const QLocale& locale)
{
    // Making a generator loads the locale's data (milliseconds); each thread keeps the last one.
    thread_local QString generatorLocale;
    thread_local std::unique_ptr<icu::DateTimePatternGenerator> generator;
    const QString name = locale.name();
    if (!generator || generatorLocale != name) {
        UErrorCode status = U_ZERO_ERROR;
        generator.reset(
            icu::DateTimePatternGenerator::createInstance(icu::Locale(name.toLatin1().constData()), status));
        if (U_FAILURE(status))
            generator.reset();
        generatorLocale = name;
    }
    if (!generator)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    return U_FAILURE(status) ? QString() : fromIcu(pattern);
}

struct DateFormat::Formatter {
    std::unique_ptr<icu::SimpleDateFormat> icu;
};

DateFormat::DateFormat(const QString& pattern)
    : m_pattern(pattern)
    , m_format(std::make_unique<Formatter>(Formatter { makeFormatter(pattern) }))
{
}

DateFormat::~DateFormat() = default;

QString DateFormat::format(const QDateTime& date) const
{
    return formatWith(m_format->icu.get(), date);
}

QDateTime DateFormat::parse(const QString& text) const
{
    return parseWith(m_format->icu.get(), text);
}

QString DateFormat::format(const QDateTime& date, const QString& pattern)
{
    return formatWith(threadFormatter(pattern), date);
}

QDateTime DateFormat::parse(const QString& text, const QString& pattern)
{
    return parseWith(threadFormatter(pattern), text);
}

} // namespace platform
