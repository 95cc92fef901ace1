/*
 * Turns dates into chat time texts and does tests and arithmetic on them. The text functions
 * measure a date against now() or today's midnight, choose a form by comparing the distance with
 * thresholds, and fill in a pattern or a sentence, many of them from LocalizedStrings. Functions
 * about today, tomorrow or "from now" are thin: they pass now() to the two-date versions, so a
 * rule changed there changes both. Nothing is kept between calls, but results vary with the clock,
 * the time zone and the localized texts.
 */
#include "Controllers/Utils/Text/NSDate+Category.h"

#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/DateFormat.h"
#include "Platform/Services.h"
#include "Platform/Time.h"

#include <cmath>

using platform::DateFormat;

namespace NSDateCategory {

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 86400;
constexpr qint64 kWeek = 604800;

// Clock reads in this namespace go through here, so relative texts and tests all follow the
// platform clock.
QDateTime now()
{
    return platform::Services::clock().now();
}

// The number is part of the lookup key: key(7) gives "NSDateCategory.text7", so renumbering a call
// means renumbering the localized texts too.
QString key(int n)
{
    return QStringLiteral("NSDateCategory.text%1").arg(n);
}

QString format(const QDateTime& date, const QString& pattern)
{
    return DateFormat::format(date, pattern);
}

// Midnight in local time, since no zone is passed; formattedTime counts its hours from here.
QDateTime midnightOf(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

QString dayText(const QDateTime& date)
{
    return format(date, QStringLiteral("yyyy-MM-dd"));
}

// A count the texts show: whole, rounded.
QString number(double value)
{
    return QString::number(value, 'f', 0);
}

} // namespace

bool usesTwelveHourClock()
{
    const QString pattern = DateFormat::bestPattern(QStringLiteral("j"));
    // Text in quotes is a literal, not a field.
    bool quoted = false;
    for (const QChar c : pattern) {
        // Two quotes in a row flip the flag twice and leave it as it was. In "HH 'am'" the letter
        // lies between quotes, so the pattern still counts as 24-hour.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'a')
            return true;
    }
    return false;
}

QString formattedTime(const QDateTime& date)
{
    const QDateTime startOfToday = midnightOf(now().date());
    // Whole hours counted down to the hour below (a floor), so that yesterday's last hour falls on
    // yesterday rather than on today's first row.
    const qint64 h = qint64(std::floor(double(startOfToday.msecsTo(date)) / 1000.0 / double(kHour)));
    const bool twelveHour = usesTwelveHourClock();
    QString pattern;
    // Today gives h from 0 to 23, and 24 takes in the hour after the next midnight. On a 12-hour
    // clock the ranges 0-6, 7-11, 12-17 and 18-24 each have a pattern of their own: 13:20 gives h
    // = 13 and key 11.
    if (h >= 0 && h <= 24) {
        if (!twelveHour)
            pattern = QStringLiteral("HH:mm");
        else if (h <= 6)
            pattern = LocalizedStrings::text(key(9));
        else if (h <= 11)
            pattern = LocalizedStrings::text(key(10));
        else if (h <= 17)
            pattern = LocalizedStrings::text(key(11));
        else
            pattern = LocalizedStrings::text(key(12));
    } else if (h >= -24 && h <= -1) {
        pattern = LocalizedStrings::text(key(twelveHour ? 13 : 8));
    } else {
        pattern = QStringLiteral("yyyy-MM-dd HH:mm");
    }
    // The localized texts chosen above are date patterns, not finished wording, so a translation
    // must keep valid pattern letters and quote its literal words.
    return format(date, pattern);
}

QString simpleFormattedTime(const QDateTime& date)
{
    return format(date, QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString timeIntervalDescription(const QDateTime& date)
{
    // Negative for the past, so each step below compares with a negative bound. A future date is
    // above -60 and gets the same text as the last minute.
    const double d = double(now().msecsTo(date)) / 1000.0;
    if (d > -60)
        return LocalizedStrings::text(key(1));
    // The limits apply to the exact seconds, the rounding only to the number shown: 100 seconds
    // ago is 1.67 minutes and shows 2, and 3599 seconds still shows as 60 minutes rather than one
    // hour.
    if (d > -3600)
        return LocalizedStrings::format(key(2), number(-d / 60));
    if (d > -86400)
        return LocalizedStrings::format(key(3), number(-d / 3600));
    if (d > -2592000)
        return LocalizedStrings::format(key(4), number(-d / 86400));
    // From 30 up to 365 days ago the localized text is a date pattern; the other steps use
    // sentences.
    if (d > -31536000)
        return format(date, LocalizedStrings::text(key(5)));
    return LocalizedStrings::format(key(6), number(-d / 31536000));
}

QString minuteDescription(const QDateTime& date)
{
    const QString day = dayText(date);
    const QString today = dayText(now());
    if (day == today)
        return format(date, QStringLiteral("ah:mm"));
    // Formatting to a day and parsing it back drops the time of day, so g compares calendar days,
    // not elapsed time: 23:50 seen at 00:10 the next day gives 86400 and counts as yesterday.
    const QDateTime dayStart = DateFormat::parse(day, QStringLiteral("yyyy-MM-dd"));
    const QDateTime todayStart = DateFormat::parse(today, QStringLiteral("yyyy-MM-dd"));
    const qint64 g = dayStart.secsTo(todayStart);
    if (g == kDay)
        return LocalizedStrings::format(key(7), format(date, QStringLiteral("ah:mm")));
    // Two to six days back lands here. A later day gives a negative g and takes the weekday form
    // as well.
    if (g < kWeek)
        return format(date, QStringLiteral("EEEE ah:mm"));
    return format(date, QStringLiteral("yyyy-MM-dd ah:mm"));
}

QString formattedDateDescription(const QDateTime& date)
{
    // Read once, so the elapsed seconds and today's date come from the same instant even around
    // midnight.
    const QDateTime current = now();
    const qint64 s = date.msecsTo(current) / 1000;
    if (s <= 59)
        return LocalizedStrings::text(key(1));
    // Integer division drops the remainder: 119 seconds shows 1 minute, where
    // timeIntervalDescription rounds to 2.
    if (s <= 3599)
        return LocalizedStrings::format(key(2), QString::number(s / kMinute));
    // Up to six hours the count wins over the calendar day, because this test comes first: 23:00
    // seen at 01:00 shows 2 hours, not yesterday's time.
    if (s <= 21599)
        return LocalizedStrings::format(key(3), QString::number(s / kHour));
    const QString day = dayText(date);
    const QString today = dayText(current);
    if (day == today)
        return LocalizedStrings::format(key(14), format(date, QStringLiteral("HH:mm")));
    const QDateTime dayStart = DateFormat::parse(day, QStringLiteral("yyyy-MM-dd"));
    const QDateTime todayStart = DateFormat::parse(today, QStringLiteral("yyyy-MM-dd"));
    if (dayStart.secsTo(todayStart) == kDay)
        return LocalizedStrings::format(key(7), format(date, QStringLiteral("HH:mm")));
    return format(date, QStringLiteral("yyyy-MM-dd HH:mm"));
}

double timeIntervalSince1970InMilliSecond(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch());
}

QDateTime dateWithTimeIntervalInMilliSecondSince1970(double timeIntervalInMilliSecond)
{
    // The size of the value decides its unit: 1700000000000 is divided to 1700000000 seconds,
    // while 1700000000 is taken as it is. Milliseconds for a date before mid-1974 fall under the
    // limit and are read as seconds.
    const double secondsSince1970
        = timeIntervalInMilliSecond > 140000000000.0 ? timeIntervalInMilliSecond / 1000.0 : timeIntervalInMilliSecond;
    // Rounded, because the division above can leave a fraction just below the whole millisecond,
    // which a plain cast would cut off.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(secondsSince1970 * 1000.0)));
}

QString formattedTimeFromTimeInterval(qint64 time)
{
    return simpleFormattedTime(dateWithTimeIntervalInMilliSecondSince1970(double(time)));
}

QDateTime dateWithDaysFromNow(qint64 days)
{
    return dateByAddingDays(now(), days);
}
QDateTime dateWithDaysBeforeNow(qint64 days)
{
    return dateBySubtractingDays(now(), days);
}
QDateTime dateTomorrow()
{
    return dateWithDaysFromNow(1);
}
QDateTime dateYesterday()
{
    return dateWithDaysBeforeNow(1);
}
QDateTime dateWithHoursFromNow(qint64 hours)
{
    return dateByAddingHours(now(), hours);
}
QDateTime dateWithHoursBeforeNow(qint64 hours)
{
    return dateBySubtractingHours(now(), hours);
}
QDateTime dateWithMinutesFromNow(qint64 minutes)
{
    return dateByAddingMinutes(now(), minutes);
}
QDateTime dateWithMinutesBeforeNow(qint64 minutes)
{
    return dateBySubtractingMinutes(now(), minutes);
}
// A day here is 86400 elapsed seconds, so across a clock change the local hour can shift, unlike
// the calendar steps in componentsWithOffsetFromDate.
QDateTime dateByAddingDays(const QDateTime& date, qint64 days)
{
    return date.addSecs(days * kDay);
}
QDateTime dateBySubtractingDays(const QDateTime& date, qint64 days)
{
    return date.addSecs(-days * kDay);
}
QDateTime dateByAddingHours(const QDateTime& date, qint64 hours)
{
    return date.addSecs(hours * kHour);
}
QDateTime dateBySubtractingHours(const QDateTime& date, qint64 hours)
{
    return date.addSecs(-hours * kHour);
}
QDateTime dateByAddingMinutes(const QDateTime& date, qint64 minutes)
{
    return date.addSecs(minutes * kMinute);
}
QDateTime dateBySubtractingMinutes(const QDateTime& date, qint64 minutes)
{
    return date.addSecs(-minutes * kMinute);
}

// Each date is read in its own time zone setting, so both should be in the same one for the answer
// to mean the same day.
bool isEqualToDateIgnoringTime(const QDateTime& date, const QDateTime& other)
{
    return date.date() == other.date();
}
bool isToday(const QDateTime& date)
{
    return isEqualToDateIgnoringTime(date, now());
}
bool isTomorrow(const QDateTime& date)
{
    return isEqualToDateIgnoringTime(date, dateTomorrow());
}
bool isYesterday(const QDateTime& date)
{
    return isEqualToDateIgnoringTime(date, dateYesterday());
}
// Both tests are needed: week numbers repeat every year, and dates less than seven days apart can
// lie in neighbouring weeks. The year is not compared, so 30 December 2024 and 2 January 2025,
// both in ISO week 1, match.
bool isSameWeekAsDate(const QDateTime& date, const QDateTime& other)
{
    return date.date().weekNumber() == other.date().weekNumber() && std::abs(date.secsTo(other)) < kWeek;
}
bool isThisWeek(const QDateTime& date)
{
    return isSameWeekAsDate(date, now());
}
bool isNextWeek(const QDateTime& date)
{
    return isSameWeekAsDate(date, now().addSecs(kWeek));
}
bool isLastWeek(const QDateTime& date)
{
    return isSameWeekAsDate(date, now().addSecs(-kWeek));
}
bool isSameMonthAsDate(const QDateTime& date, const QDateTime& other)
{
    return date.date().year() == other.date().year() && date.date().month() == other.date().month();
}
bool isThisMonth(const QDateTime& date)
{
    return isSameMonthAsDate(date, now());
}
bool isSameYearAsDate(const QDateTime& date, const QDateTime& other)
{
    return date.date().year() == other.date().year();
}
bool isThisYear(const QDateTime& date)
{
    return isSameYearAsDate(date, now());
}
bool isNextYear(const QDateTime& date)
{
    return date.date().year() == now().date().year() + 1;
}
bool isLastYear(const QDateTime& date)
{
    return now().date().year() == date.date().year() + 1;
}
bool isEarlierThanDate(const QDateTime& date, const QDateTime& other)
{
    return date < other;
}
bool isLaterThanDate(const QDateTime& date, const QDateTime& other)
{
    return date > other;
}
// The comparison is strict, here and in isInPast: a date equal to now is in neither.
bool isInFuture(const QDateTime& date)
{
    return isLaterThanDate(date, now());
}
bool isInPast(const QDateTime& date)
{
    return isEarlierThanDate(date, now());
}
bool isTypicallyWeekend(const QDateTime& date)
{
    const int w = weekday(date);
    return w == 1 || w == 7;
}
bool isTypicallyWorkday(const QDateTime& date)
{
    return !isTypicallyWeekend(date);
}
QDateTime dateAtStartOfDay(const QDateTime& date)
{
    return midnightOf(date.date());
}

// Takes the largest whole units first and moves a cursor forward past each, so the next unit
// measures only what is left.
DateComponents componentsWithOffsetFromDate(const QDateTime& date, const QDateTime& from)
{
    // Counted from the earlier date to the later one, then signed, as a calendar counts.
    const bool backwards = date < from;
    const QDateTime start = backwards ? date : from;
    const QDateTime end = backwards ? from : date;
    DateComponents c;
    int months = (end.date().year() - start.date().year()) * 12 + end.date().month() - start.date().month();
    // The month count ignores day and time, so it can be one too high. From 31 January to 1 March
    // 2023 it is 2, but 31 March is past the end, so it drops to 1; the cursor stops at 28
    // February and one day remains.
    if (months > 0 && start.addMonths(months) > end)
        --months;
    QDateTime cursor = start.addMonths(months);
    c.years = months / 12;
    c.months = months % 12;
    qint64 days = cursor.date().daysTo(end.date());
    // The same correction for the time of day: from the 10th at 18:00 to the 12th at 09:00 counts
    // 2 days, drops to 1 and leaves 15 hours.
    if (days > 0 && cursor.addDays(days) > end)
        --days;
    cursor = cursor.addDays(days);
    // 17 days left become 2 weeks and 3 days.
    c.week = int(days / 7);
    c.days = int(days % 7);
    qint64 rest = cursor.secsTo(end);
    c.hours = int(rest / kHour);
    rest %= kHour;
    c.minutes = int(rest / kMinute);
    c.seconds = int(rest % kMinute);
    if (backwards) {
        c.years = -c.years;
        c.months = -c.months;
        c.week = -c.week;
        c.days = -c.days;
        c.hours = -c.hours;
        c.minutes = -c.minutes;
        c.seconds = -c.seconds;
    }
    return c;
}

// Positive when the date is later than the other, negative when earlier; the "before" functions
// swap the two.
qint64 minutesAfterDate(const QDateTime& date, const QDateTime& other)
{
    return other.secsTo(date) / kMinute;
}
qint64 minutesBeforeDate(const QDateTime& date, const QDateTime& other)
{
    return date.secsTo(other) / kMinute;
}
qint64 hoursAfterDate(const QDateTime& date, const QDateTime& other)
{
    return other.secsTo(date) / kHour;
}
qint64 hoursBeforeDate(const QDateTime& date, const QDateTime& other)
{
    return date.secsTo(other) / kHour;
}
qint64 daysAfterDate(const QDateTime& date, const QDateTime& other)
{
    return other.secsTo(date) / kDay;
}
qint64 daysBeforeDate(const QDateTime& date, const QDateTime& other)
{
    return date.secsTo(other) / kDay;
}
qint64 distanceInDaysToDate(const QDateTime& date, const QDateTime& other)
{
    // Counts date changes first, then steps one day toward zero if the last day is not complete:
    // Monday 20:00 to Wednesday 08:00 gives 2, then 1, and the reverse gives -2, then -1.
    qint64 days = date.date().daysTo(other.date());
    if (days > 0 && date.addDays(days) > other)
        --days;
    else if (days < 0 && date.addDays(days) < other)
        ++days;
    return days;
}

int nearestHour()
{
    // 10:29 gives 10 and 10:30 gives 11; from 23:30 on the result wraps to 0.
    return now().addSecs(30 * kMinute).time().hour();
}
int hour(const QDateTime& date)
{
    return date.time().hour();
}
int minute(const QDateTime& date)
{
    return date.time().minute();
}
int seconds(const QDateTime& date)
{
    return date.time().second();
}
int day(const QDateTime& date)
{
    return date.date().day();
}
int month(const QDateTime& date)
{
    return date.date().month();
}
int week(const QDateTime& date)
{
    return date.date().weekNumber();
}
int weekday(const QDateTime& date)
{
    // Qt numbers Monday 1 to Sunday 7. The remainder turns Sunday into 0, so adding 1 gives Sunday
    // 1, Monday 2 and Saturday 7, as isTypicallyWeekend expects.
    return date.date().dayOfWeek() % 7 + 1;
}
int nthWeekday(const QDateTime& date)
{
    // Day 7 gives 1, day 8 gives 2 and day 15 gives 3.
    return (date.date().day() - 1) / 7 + 1;
}
int year(const QDateTime& date)
{
    return date.date().year();
}

} // namespace NSDateCategory
