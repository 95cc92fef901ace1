#pragma once

#include <QDateTime>
#include <QString>

// The chat's time texts, the conversion of message timestamps (milliseconds since 1970) and a family
// of date arithmetic. Dates are read in the device's time zone and calendar (Gregorian), formatted
// with the phone's patterns in Chinese, and "now" is the platform clock's. The texts and the formats
// of the "NSDateCategory.textN" keys come from LocalizedStrings. A whole count is the quotient
// truncated toward zero unless a function says otherwise.
namespace NSDateCategory {

// The time row of the chat screen: "HH:mm" today (or the day parts of a 12-hour clock), the
// yesterday format for the 24 hours before today, the full date otherwise.
QString formattedTime(const QDateTime& date);
// "yyyy-MM-dd HH:mm".
QString simpleFormattedTime(const QDateTime& date);
// How long ago, in minutes, hours, days, a date of this year or years.
QString timeIntervalDescription(const QDateTime& date);
// The time on a 12-hour clock, with yesterday, the weekday or the date before it.
QString minuteDescription(const QDateTime& date);
// How long ago in minutes and hours, then today's, yesterday's or the full time.
QString formattedDateDescription(const QDateTime& date);

double timeIntervalSince1970InMilliSecond(const QDateTime& date);
// Above 140000000000 the value is milliseconds; up to it, seconds.
QDateTime dateWithTimeIntervalInMilliSecondSince1970(double timeIntervalInMilliSecond);
// simpleFormattedTime of a message timestamp.
QString formattedTimeFromTimeInterval(qint64 time);

// Whether the device's locale shows hours on a 12-hour clock: its pattern for the skeleton "j"
// carries the day-period letter.
bool usesTwelveHourClock();

QDateTime dateWithDaysFromNow(qint64 days);
QDateTime dateWithDaysBeforeNow(qint64 days);
QDateTime dateTomorrow();
QDateTime dateYesterday();
QDateTime dateWithHoursFromNow(qint64 hours);
QDateTime dateWithHoursBeforeNow(qint64 hours);
QDateTime dateWithMinutesFromNow(qint64 minutes);
QDateTime dateWithMinutesBeforeNow(qint64 minutes);
QDateTime dateByAddingDays(const QDateTime& date, qint64 days);
QDateTime dateBySubtractingDays(const QDateTime& date, qint64 days);
QDateTime dateByAddingHours(const QDateTime& date, qint64 hours);
QDateTime dateBySubtractingHours(const QDateTime& date, qint64 hours);
QDateTime dateByAddingMinutes(const QDateTime& date, qint64 minutes);
QDateTime dateBySubtractingMinutes(const QDateTime& date, qint64 minutes);

bool isEqualToDateIgnoringTime(const QDateTime& date, const QDateTime& other);
bool isToday(const QDateTime& date);
bool isTomorrow(const QDateTime& date);
bool isYesterday(const QDateTime& date);
bool isSameWeekAsDate(const QDateTime& date, const QDateTime& other);
bool isThisWeek(const QDateTime& date);
bool isNextWeek(const QDateTime& date);
bool isLastWeek(const QDateTime& date);
bool isSameMonthAsDate(const QDateTime& date, const QDateTime& other);
bool isThisMonth(const QDateTime& date);
bool isSameYearAsDate(const QDateTime& date, const QDateTime& other);
bool isThisYear(const QDateTime& date);
bool isNextYear(const QDateTime& date);
bool isLastYear(const QDateTime& date);
bool isEarlierThanDate(const QDateTime& date, const QDateTime& other);
bool isLaterThanDate(const QDateTime& date, const QDateTime& other);
bool isInFuture(const QDateTime& date);
bool isInPast(const QDateTime& date);
bool isTypicallyWeekend(const QDateTime& date);
bool isTypicallyWorkday(const QDateTime& date);
QDateTime dateAtStartOfDay(const QDateTime& date);

// The calendar difference from `from` to `date`, largest unit first (a week is 7 of the days); a
// difference has no weekday, so those two stay 0.
struct DateComponents {
    int years = 0;
    int months = 0;
    int week = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int weekday = 0;
    int weekdayOrdinal = 0;
    bool operator==(const DateComponents&) const = default;
};
DateComponents componentsWithOffsetFromDate(const QDateTime& date, const QDateTime& from);

qint64 minutesAfterDate(const QDateTime& date, const QDateTime& other);
qint64 minutesBeforeDate(const QDateTime& date, const QDateTime& other);
qint64 hoursAfterDate(const QDateTime& date, const QDateTime& other);
qint64 hoursBeforeDate(const QDateTime& date, const QDateTime& other);
qint64 daysAfterDate(const QDateTime& date, const QDateTime& other);
qint64 daysBeforeDate(const QDateTime& date, const QDateTime& other);
// Whole calendar days from `date` to `other`.
qint64 distanceInDaysToDate(const QDateTime& date, const QDateTime& other);

// The hour of now plus 30 minutes; the date itself plays no part.
int nearestHour();
int hour(const QDateTime& date);
int minute(const QDateTime& date);
int seconds(const QDateTime& date);
int day(const QDateTime& date);
int month(const QDateTime& date);
// The week of the year (ISO).
int week(const QDateTime& date);
// 1 Sunday … 7 Saturday.
int weekday(const QDateTime& date);
// Which of the month's weekdays of its kind the date is: 1 for the first seven days.
int nthWeekday(const QDateTime& date);
int year(const QDateTime& date);

} // namespace NSDateCategory
