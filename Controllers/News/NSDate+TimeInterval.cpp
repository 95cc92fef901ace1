/*
 * Turns an article's age on the platform clock into a short text in a unit chosen by rising
 * limits. publicTimeDescription parses the stored string and passes a valid date to
 * KDWtimeIntervalDescription. Seconds and months are truncated and worded here; the other units go
 * through withNumber to the strings table.
 */
#include "Controllers/News/NSDate+TimeInterval.h"

#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/DateFormat.h"
#include "Platform/Services.h"
#include "Platform/Time.h"

#include <cmath>

namespace nsdate_time_interval_detail {

constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
// Months count as 30 days and years as 365.
constexpr double kMonth = 2592000;
constexpr double kYear = 31536000;

QString withNumber(int key, double value)
{
    // A format of one floating-point number without decimals ("%.0f"), the table writes it as %1.
    return LocalizedStrings::format(QStringLiteral("NSDateCategory.text%1").arg(key), QString::number(value, 'f', 0));
}

} // namespace nsdate_time_interval_detail

namespace NSDateTimeInterval {

QString KDWtimeIntervalDescription(const QDateTime& date)
{
    namespace d = nsdate_time_interval_detail;
    const double e = double(date.msecsTo(platform::Services::clock().now())) / 1000.0;
    if (e < d::kMinute)
        return QStringLiteral("%1秒前").arg(qint64(std::trunc(e)));
    // The fraction is rounded, not dropped: 100 seconds are 1.67 minutes and show as 2.
    if (e < d::kHour)
        return d::withNumber(2, e / d::kMinute);
    if (e < d::kDay)
        return d::withNumber(3, e / d::kHour);
    if (e < d::kMonth)
        return d::withNumber(4, e / d::kDay);
    // Integer division drops the remainder, so 5000000 seconds give 1 month.
    if (e < d::kYear)
        return QStringLiteral("%1个月前").arg(qint64(std::trunc(e)) / qint64(d::kMonth));
    return d::withNumber(6, e / d::kYear);
}

QString publicTimeDescription(const QString& publicAt)
{
    const QDateTime date = platform::DateFormat::parse(publicAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isValid())
        return {};
    return KDWtimeIntervalDescription(date);
}

} // namespace NSDateTimeInterval
