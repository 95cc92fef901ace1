/*
 * Checks how dates become the texts shown beside messages, and the date arithmetic behind them.
 * The tests set the current time themselves, and the default locale where the 12- or 24-hour clock
 * matters, so the results do not depend on when they run. Expected texts often come from the same
 * string table the code reads, which lets the wording change without breaking them. The last test
 * therefore makes sure that the keys used really have entries.
 */
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/Text/NSDate+Category.h"
#include "Controllers/Utils/Text/NSDateFormatter+Category.h"
#include "Platform/DateFormat.h"
#include "support/Harness.h"

#include <QLocale>
#include <QTimeZone>

namespace NSDate = NSDateCategory;
using platform::DateFormat;

namespace {

// Wall-clock times of the device's zone, so that the tables hold in every zone the tests run in.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // A QDateTime made without a zone is in local time.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Some of the numbered entries are date patterns, others sentences with a %1 for a value. Use
// withKey for the first kind and arg() for the second.
QString text(int n)
{
    return LocalizedStrings::text(QStringLiteral("NSDateCategory.text%1").arg(n));
}

// The time written with the pattern one of the keys holds.
QString withKey(const QDateTime& date, int n)
{
    return DateFormat::format(date, text(n));
}

class MessageTimes : public harness::AppTest {
protected:
    void TearDown() override
    {
        // The default locale belongs to the whole process, so a 12-hour locale left behind would
        // change the tests that follow.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        AppTest::TearDown();
    }
    void setNow(const QDateTime& now) { time().setNow(now.toMSecsSinceEpoch()); }
    static void useTwelveHourLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_F(MessageTimes, TheClockComesFromTheLocalesHourPattern)
{
    EXPECT_FALSE(NSDate::usesTwelveHourClock()); // zh_CN: "H时"
    // Two languages, so that the answer cannot rest on the language alone; the Taiwan locale is
    // Chinese as well, yet uses the 12-hour clock.
    for (const QLocale& twelve : { QLocale(QLocale::English, QLocale::UnitedStates),
             QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan) }) {
        QLocale::setDefault(twelve);
        EXPECT_TRUE(NSDate::usesTwelveHourClock()) << twelve.name().toStdString();
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // "HH 'Uhr'": the quoted text is no field
    EXPECT_FALSE(NSDate::usesTwelveHourClock());
}

// The cases turn on whole hours since today's midnight, rounded down. 23:30 yesterday is -0.5,
// hence -1 and yesterday; cut toward zero it would be 0 and pass for today. 00:00 yesterday is -24
// and still belongs to it, while 23:59 the day before is -25 and gets the full date.
TEST_F(MessageTimes, ChatRowsOnTheTwentyFourHourClock)
{
    setNow(local(2026, 12, 16, 10, 0));
    EXPECT_EQ(NSDate::formattedTime(local(2026, 12, 16, 9, 15)), QStringLiteral("09:15"));
    EXPECT_EQ(NSDate::formattedTime(local(2026, 12, 16, 0, 0)), QStringLiteral("00:00"));
    // Yesterday's last hour is yesterday too (the hours are floored, not cut toward zero).
    for (const QDateTime& yesterday : { local(2026, 12, 15, 22, 10), local(2026, 12, 15, 23, 30),
             local(2026, 12, 15, 23, 59, 59), local(2026, 12, 15, 0, 0) }) {
        SCOPED_TRACE(yesterday.toString().toStdString());
        EXPECT_EQ(NSDate::formattedTime(yesterday), withKey(yesterday, 8));
    }
    // The check above takes its pattern from the string table; this one makes sure that the
    // pattern really shows the time.
    EXPECT_TRUE(NSDate::formattedTime(local(2026, 12, 15, 23, 30)).contains(QStringLiteral("23:30")));
    EXPECT_EQ(NSDate::formattedTime(local(2026, 12, 14, 22, 10)), QStringLiteral("2026-12-14 22:10"));
    EXPECT_EQ(NSDate::formattedTime(local(2026, 12, 14, 23, 59)), QStringLiteral("2026-12-14 23:59"));
    // Tomorrow's first hour still counts as today's last row; after it, the full date.
    EXPECT_EQ(NSDate::formattedTime(local(2026, 12, 17, 0, 30)), QStringLiteral("00:30"));
    // 00:30 tomorrow is hour 24 and is still shown as a time alone; 01:00 is hour 25 and no longer
    // is.
    EXPECT_EQ(NSDate::formattedTime(local(2026, 12, 17, 1, 0)), QStringLiteral("2026-12-17 01:00"));
}

TEST_F(MessageTimes, ChatRowsOnTheTwelveHourClockByPartOfTheDay)
{
    useTwelveHourLocale();
    setNow(local(2026, 12, 16, 22, 0));
    struct Case {
        QDateTime date;
        int key;
    };
    // The pairs sit on the edges between the parts of the day: key 9 before 7:00, key 10 before
    // 12:00, key 11 before 18:00 and key 12 from then on. Yesterday has the single key 13,
    // whatever the hour.
    const Case cases[] = {
        { local(2026, 12, 16, 0, 5), 9 },
        { local(2026, 12, 16, 6, 59), 9 },
        { local(2026, 12, 16, 7, 0), 10 },
        { local(2026, 12, 16, 11, 59), 10 },
        { local(2026, 12, 16, 12, 0), 11 },
        { local(2026, 12, 16, 17, 59), 11 },
        { local(2026, 12, 16, 18, 0), 12 },
        { local(2026, 12, 15, 23, 30), 13 },
        { local(2026, 12, 15, 8, 0), 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        EXPECT_EQ(NSDate::formattedTime(c.date), withKey(c.date, c.key));
    }
    // Older dates keep the full 24-hour form even under a 12-hour locale.
    EXPECT_EQ(NSDate::formattedTime(local(2026, 12, 14, 23, 30)), QStringLiteral("2026-12-14 23:30"));
}

TEST_F(MessageTimes, NewYearsEveCountsFromItsOwnMidnight)
{
    // 2024-12-30 already lies in the first week of 2025: a week-based year would shift the day.
    setNow(local(2024, 12, 31, 10, 0));
    EXPECT_EQ(NSDate::formattedTime(local(2024, 12, 31, 9, 15)), QStringLiteral("09:15"));
    // Half an hour before today's midnight, so it must read as yesterday although its week already
    // belongs to the next year.
    EXPECT_EQ(NSDate::formattedTime(local(2024, 12, 30, 23, 30)), withKey(local(2024, 12, 30, 23, 30), 8));
    EXPECT_EQ(NSDate::formattedTime(local(2024, 12, 29, 9, 15)), QStringLiteral("2024-12-29 09:15"));
}

TEST_F(MessageTimes, TimestampsInMillisecondsOrSeconds)
{
    const QDateTime zero = QDateTime::fromMSecsSinceEpoch(0);
    // The local time of the epoch differs from zone to zone, so Qt supplies the expected text; the
    // fixed text below applies only at UTC+8.
    EXPECT_EQ(NSDate::formattedTimeFromTimeInterval(0), zero.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    if (zero.offsetFromUtc() == 8 * 3600) {
        EXPECT_EQ(NSDate::formattedTimeFromTimeInterval(0), QStringLiteral("1970-01-01 08:00"));
    }

    const QDateTime today = local(2026, 12, 16, 9, 15, 30);
    const qint64 ms = today.toMSecsSinceEpoch();
    EXPECT_EQ(NSDate::dateWithTimeIntervalInMilliSecondSince1970(double(ms)), today);
    // The same moment in seconds. The integer division loses nothing, because the time has no
    // milliseconds.
    EXPECT_EQ(NSDate::dateWithTimeIntervalInMilliSecondSince1970(double(ms / 1000)), today);
    EXPECT_EQ(NSDate::timeIntervalSince1970InMilliSecond(today), double(ms));
    // Up to the threshold a value is seconds, even one that far in the future.
    const QDateTime threshold = NSDate::dateWithTimeIntervalInMilliSecondSince1970(140000000000.0);
    EXPECT_EQ(threshold.toMSecsSinceEpoch(), 140000000000LL * 1000);
    EXPECT_EQ(threshold.toUTC().date().year(), 6406);
    // One more than the threshold is read as milliseconds and falls in 1974, whereas the threshold
    // itself, read as seconds, falls in 6406.
    EXPECT_EQ(NSDate::dateWithTimeIntervalInMilliSecondSince1970(140000000001.0).toMSecsSinceEpoch(), 140000000001LL);
    EXPECT_EQ(NSDate::simpleFormattedTime(today), QStringLiteral("2026-12-16 09:15"));
}

TEST_F(MessageTimes, RelativeTexts)
{
    const QDateTime now = local(2026, 12, 16, 22, 0);
    setNow(now);
    // Counts back from the fixed time, so a larger number means an older date.
    const auto ago = [&](qint64 seconds) { return now.addSecs(-seconds); };
    const auto with = [](int key, const QString& value) { return text(key).arg(value); };

    EXPECT_EQ(NSDate::timeIntervalDescription(ago(59)), text(1));
    // A date in the future gets the same text as one less than a minute old, so a sender's clock
    // that runs ahead gives no negative count.
    EXPECT_EQ(NSDate::timeIntervalDescription(now.addSecs(600)), text(1));
    EXPECT_EQ(NSDate::timeIntervalDescription(ago(120)), with(2, QStringLiteral("2")));
    EXPECT_EQ(NSDate::timeIntervalDescription(ago(2 * 3600)), with(3, QStringLiteral("2")));
    EXPECT_EQ(NSDate::timeIntervalDescription(ago(3 * 86400)), with(4, QStringLiteral("3")));
    // Key 5 is a date pattern, not a count: after 60 days the date itself is shown.
    EXPECT_EQ(NSDate::timeIntervalDescription(ago(60 * 86400)), withKey(ago(60 * 86400), 5));
    // A year counts as 365 days here, that is 31,536,000 seconds.
    EXPECT_EQ(NSDate::timeIntervalDescription(ago(2 * 31536000LL)), with(6, QStringLiteral("2")));

    EXPECT_EQ(NSDate::formattedDateDescription(ago(59)), text(1));
    EXPECT_EQ(NSDate::formattedDateDescription(now.addSecs(3600)), text(1));
    // Units are rounded down: 5 minutes 59 seconds is 5 minutes, and 5 hours 59 minutes 59 seconds
    // is 5 hours.
    EXPECT_EQ(NSDate::formattedDateDescription(ago(5 * 60 + 59)), with(2, QStringLiteral("5")));
    EXPECT_EQ(NSDate::formattedDateDescription(ago(5 * 3600 + 3599)), with(3, QStringLiteral("5")));
    // Seven hours ago is no longer counted in hours although it is still today; the time of day is
    // shown in its place.
    EXPECT_EQ(NSDate::formattedDateDescription(local(2026, 12, 16, 15, 0)), with(14, QStringLiteral("15:00")));
    EXPECT_EQ(NSDate::formattedDateDescription(local(2026, 12, 15, 10, 0)), with(7, QStringLiteral("10:00")));
    EXPECT_EQ(NSDate::formattedDateDescription(local(2026, 12, 13, 10, 0)), QStringLiteral("2026-12-13 10:00"));

    EXPECT_EQ(NSDate::minuteDescription(local(2026, 12, 16, 9, 5)), QStringLiteral("上午9:05"));
    EXPECT_EQ(NSDate::minuteDescription(local(2026, 12, 15, 15, 5)), with(7, QStringLiteral("下午3:05")));
    // Four days back the weekday stands in for the date; fifteen days back the full date is
    // needed.
    EXPECT_EQ(NSDate::minuteDescription(local(2026, 12, 12, 15, 5)), QStringLiteral("星期六 下午3:05"));
    EXPECT_EQ(NSDate::minuteDescription(local(2026, 12, 1, 15, 5)), QStringLiteral("2026-12-01 下午3:05"));
}

// Run again under Europe/Berlin (see tests/CMakeLists.txt): there yesterday's midnight lies 23 or 25
// hours before today's on the days after a change, so yesterday reads with its weekday.
TEST_F(MessageTimes, MinuteDescriptionAcrossADaylightSavingChange)
{
    // Tells only whether the zone changes its clocks at all. Whether it did so on the dates below
    // is read from the gap.
    const bool changes = QTimeZone::systemTimeZone().hasDaylightTime();
    // The Mondays after the European changes of 2026, so that the day before is 23 or 25 hours
    // long there.
    for (const QDate& after : { QDate(2026, 3, 30), QDate(2026, 10, 26) }) {
        setNow(QDateTime(after, QTime(10, 0)));
        const QDateTime yesterday(after.addDays(-1), QTime(15, 5));
        // Measures the real time between the two midnights: 82,800 seconds for 23 hours, 86,400
        // for 24 and 90,000 for 25. The gap picks the expected text, so the test also holds in
        // zones without a change on these days.
        const qint64 gap = QDateTime(after.addDays(-1), QTime(0, 0)).secsTo(QDateTime(after, QTime(0, 0)));
        SCOPED_TRACE(after.toString().toStdString());
        if (gap == 86400) {
            EXPECT_EQ(NSDate::minuteDescription(yesterday), text(7).arg(QStringLiteral("下午3:05")));
        } else {
            EXPECT_TRUE(changes);
            EXPECT_TRUE(gap == 82800 || gap == 90000) << gap;
            EXPECT_EQ(
                NSDate::minuteDescription(yesterday), DateFormat::format(yesterday, QStringLiteral("EEEE ah:mm")));
        }
    }
}

TEST_F(MessageTimes, ArithmeticCountsWholeUnitsTowardZero)
{
    setNow(local(2026, 12, 16, 10, 40));
    const QDateTime a = local(2026, 12, 16, 12, 0);
    const QDateTime b = local(2026, 12, 16, 10, 30);
    // The two dates are 90 minutes apart, which is 1 whole hour forward and -1 backward. Rounding
    // down would give -2.
    EXPECT_EQ(NSDate::hoursAfterDate(a, b), 1);
    EXPECT_EQ(NSDate::hoursAfterDate(b, a), -1);
    EXPECT_EQ(NSDate::minutesBeforeDate(b, a), 90);
    EXPECT_EQ(NSDate::daysAfterDate(local(2026, 12, 18, 9, 0), a), 1);
    // One hour short of two full days counts as 1, exactly two days as 2. What counts is elapsed
    // time, not the dates on the calendar.
    EXPECT_EQ(NSDate::distanceInDaysToDate(a, local(2026, 12, 18, 11, 0)), 1);
    EXPECT_EQ(NSDate::distanceInDaysToDate(a, local(2026, 12, 18, 12, 0)), 2);
    // 1 day and 23 hours back is cut toward zero to -1.
    EXPECT_EQ(NSDate::distanceInDaysToDate(a, local(2026, 12, 14, 13, 0)), -1);
    // Takes the current time, 10:40, which is nearer to 11 than to 10.
    EXPECT_EQ(NSDate::nearestHour(), 11);

    // These checks compare with the time set at the top, a Wednesday at 10:40. That is why b at
    // 10:30 lies in the past and a at 12:00 in the future.
    EXPECT_TRUE(NSDate::isToday(b));
    EXPECT_TRUE(NSDate::isYesterday(local(2026, 12, 15, 23, 0)));
    EXPECT_TRUE(NSDate::isTomorrow(local(2026, 12, 17, 0, 1)));
    EXPECT_TRUE(NSDate::isThisWeek(local(2026, 12, 14, 0, 0)));
    EXPECT_TRUE(NSDate::isLastWeek(local(2026, 12, 9, 0, 0)));
    EXPECT_TRUE(NSDate::isNextWeek(local(2026, 12, 21, 0, 0)));
    EXPECT_TRUE(NSDate::isNextYear(local(2027, 1, 1)));
    EXPECT_TRUE(NSDate::isLastYear(local(2025, 12, 31)));
    EXPECT_TRUE(NSDate::isInPast(b));
    EXPECT_TRUE(NSDate::isInFuture(a));

    const QDateTime sunday = local(2026, 12, 13, 8, 0);
    // Weekdays run from 1 for Sunday to 7 for Saturday, unlike QDate::dayOfWeek(), where Monday is
    // 1.
    EXPECT_EQ(NSDate::weekday(sunday), 1);
    EXPECT_EQ(NSDate::weekday(local(2026, 12, 19)), 7);
    EXPECT_TRUE(NSDate::isTypicallyWeekend(sunday));
    EXPECT_TRUE(NSDate::isTypicallyWorkday(b));
    // The 13th is the second Sunday of this month, after the 6th.
    EXPECT_EQ(NSDate::nthWeekday(sunday), 2);
    EXPECT_EQ(NSDate::dateAtStartOfDay(a), local(2026, 12, 16));

    // The largest units are taken first. Two months from 16 December lead to 16 February, and the
    // 22 days left to 10 March are 3 weeks and 1 day; 30 minutes and 5 seconds remain.
    const NSDate::DateComponents c = NSDate::componentsWithOffsetFromDate(local(2027, 3, 10, 12, 30, 5), a);
    EXPECT_EQ(
        c, (NSDate::DateComponents { .years = 0, .months = 2, .week = 3, .days = 1, .minutes = 30, .seconds = 5 }));
    // Going backward, each unit that is not zero carries the sign: 90 minutes back is -1 hour and
    // -30 minutes.
    const NSDate::DateComponents back = NSDate::componentsWithOffsetFromDate(b, a);
    EXPECT_EQ(back, (NSDate::DateComponents { .hours = -1, .minutes = -30 }));

    EXPECT_EQ(NSDateFormatterCategory::defaultDateFormatter()->format(a), QStringLiteral("2026-12-16 12:00:00"));
    EXPECT_EQ(NSDateFormatterCategory::dateFormatterWithFormat(QStringLiteral("M月d日"))->format(a),
        QStringLiteral("12月16日"));
}

TEST(LocalizedStrings, AKeyWithoutAnEntryShowsItselfAndFormatsTakeValuesInOrder)
{
    EXPECT_TRUE(LocalizedStrings::contains(QStringLiteral("NSDateCategory.text1")));
    EXPECT_FALSE(LocalizedStrings::text(QStringLiteral("NSDateCategory.text1")).isEmpty());
    EXPECT_FALSE(LocalizedStrings::contains(QStringLiteral("no.such.key")));
    // A key without an entry comes back as it is, not as an empty text.
    EXPECT_EQ(LocalizedStrings::text(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
    EXPECT_EQ(LocalizedStrings::format(QStringLiteral("NSDateCategory.text7"), QStringLiteral("09:15")),
        LocalizedStrings::text(QStringLiteral("NSDateCategory.text7"))
            .replace(QStringLiteral("%1"), QStringLiteral("09:15")));
    // Covers each key the tests above use. With an entry missing, both sides of their comparisons
    // could show the same bare key and still agree.
    for (int n = 1; n <= 14; ++n)
        EXPECT_TRUE(LocalizedStrings::contains(QStringLiteral("NSDateCategory.text%1").arg(n))) << n;
}

} // namespace
