/*
 * Checks the text that platform::DateFormat writes for a date and pattern, and the date it reads
 * back from a text. Two tables drive the static format and parse calls row by row, and a further
 * test keeps one DateFormat object and uses it in both directions. The last test compares the
 * results with Qt's own zone conversion, which ties writing and reading to the zone named by TZ.
 * Dates for the tables come from local(), so expected and actual values rest on the same zone.
 */
#include "Platform/DateFormat.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using platform::DateFormat;

namespace {

// Wall-clock times of the device's zone, so the tables hold in every zone the tests run in.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // A QDateTime built without a zone takes the system's local time. Time parts left out are 0,
    // so local(2016, 3, 4) is midnight at the start of that day.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The strings are UTF-8 bytes, as patterns and texts hold Chinese characters, so they have to pass
// through QString::fromUtf8 before use.
struct FormatCase {
    const char* pattern;
    QDateTime date;
    const char* text;
};

TEST(DateFormat, WritesThePhonesPatternsLetterForLetter)
{
    // The afternoon hour tells the two clocks apart, 3:05 against 15:05, while the single-digit
    // month, day and hour of the other date show the padding: M月d日 gives 3月5日, MM月dd日 gives
    // 03月05日.
    const QDateTime thursday = local(2016, 3, 3, 15, 5, 9);
    const QDateTime morning = local(2016, 3, 5, 9, 7);
    const FormatCase cases[] = {
        { "yyyy-MM-dd HH:mm:ss", thursday, "2016-03-03 15:05:09" },
        { "yyyy/MM/dd HH:mm:ss", thursday, "2016/03/03 15:05:09" },
        { "yyyy-MM-dd HH:mm", thursday, "2016-03-03 15:05" },
        { "yyyy-MM-dd", thursday, "2016-03-03" },
        { "MM-dd HH:mm", morning, "03-05 09:07" },
        { "M月d日", morning, "3月5日" },
        { "yyyy年MM月dd日", morning, "2016年03月05日" },
        { "yyyy年M月d日", morning, "2016年3月5日" },
        { "EEEE ah:mm", thursday, "星期四 下午3:05" },
        { "EEEE ah:mm", morning, "星期六 上午9:07" },
        { "ah:mm", thursday, "下午3:05" },
        { "yyyy-MM-dd ah:mm", thursday, "2016-03-03 下午3:05" },
        // The same moment on the 12-hour and the 24-hour clock.
        { "hh:mm a", thursday, "03:05 下午" },
        { "HH:mm", thursday, "15:05" },
        { "hh:mm a", morning, "09:07 上午" },
        { "HH:mm", morning, "09:07" },
        { "hh:mm a", local(2016, 3, 5, 0, 30), "12:30 上午" },
        { "HH:mm", local(2016, 3, 5, 0, 30), "00:30" },
        { "ah:mm", local(2016, 3, 5, 12, 0), "下午12:00" },
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(DateFormat::format(c.date, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text));
    }
    // An invalid date must give a null string, which is stricter than an empty one: isNull() is
    // false for QString("").
    EXPECT_TRUE(DateFormat::format(QDateTime(), QStringLiteral("yyyy-MM-dd")).isNull());
}

struct ParseCase {
    const char* pattern;
    const char* text;
    QDateTime date; // invalid: the text does not read
};

TEST(DateFormat, ReadsOnlyTextsThatMatchThePatternWhole)
{
    // A default-built QDateTime is invalid, which marks the rows whose text must be refused.
    const QDateTime none;
    // The refused rows differ in what is wrong: text left over after a full match, another
    // separator, a date that does not exist such as 30 February, an hour outside its clock (24 for
    // HH, 13 beside 下午), or a missing or unknown day-half or weekday word.
    const ParseCase cases[] = {
        { "yyyy-MM-dd HH:mm:ss", "2016-03-04 05:06:07", local(2016, 3, 4, 5, 6, 7) },
        { "yyyy/MM/dd HH:mm:ss", "2016/03/05 09:07:00", local(2016, 3, 5, 9, 7) },
        { "yyyy-MM-dd HH:mm", "2016-12-31 23:59", local(2016, 12, 31, 23, 59) },
        { "yyyy-MM-dd", "2016-03-04", local(2016, 3, 4) },
        { "yyyy年MM月dd日", "2016年03月04日", local(2016, 3, 4) },
        // Fields the pattern lacks are those of 1970-01-01 00:00:00, a Thursday.
        { "M月d日", "3月4日", local(1970, 3, 4) },
        { "MM-dd HH:mm", "03-05 09:07", local(1970, 3, 5, 9, 7) },
        { "HH:mm", "15:05", local(1970, 1, 1, 15, 5) },
        { "hh:mm a", "03:05 下午", local(1970, 1, 1, 15, 5) },
        { "hh:mm a", "03:05 上午", local(1970, 1, 1, 3, 5) },
        { "hh:mm a", "12:30 上午", local(1970, 1, 1, 0, 30) },
        { "ah:mm", "下午3:05", local(1970, 1, 1, 15, 5) },
        { "EEEE ah:mm", "星期四 下午3:05", local(1970, 1, 1, 15, 5) },
        { "yyyy-MM-dd ah:mm", "2016-03-03 下午3:05", local(2016, 3, 3, 15, 5) },

        { "yyyy-MM-dd HH:mm:ss", "", none },
        { "yyyy-MM-dd HH:mm:ss", "soon", none },
        { "yyyy-MM-dd HH:mm:ss", "2016-03-04", none },
        { "yyyy-MM-dd HH:mm:ss", "2016-03-04 05:06:07 ", none },
        { "yyyy-MM-dd HH:mm:ss", "2016-03-04 05:06:07.5", none },
        { "yyyy-MM-dd HH:mm:ss", "2016/03/04 05:06:07", none },
        { "yyyy/MM/dd HH:mm:ss", "2016-03-04 05:06:07", none },
        { "yyyy-MM-dd HH:mm:ss", "2016-02-30 05:06:07", none },
        { "yyyy-MM-dd HH:mm:ss", "2016-13-01 05:06:07", none },
        { "yyyy-MM-dd HH:mm:ss", "2016-03-04 24:00:00", none },
        { "yyyy-MM-dd", "", none },
        { "yyyy年MM月dd日", "2016-03-04", none },
        { "M月d日", "3月", none },
        { "HH:mm", "15:05 下午", none },
        { "hh:mm a", "03:05", none },
        { "hh:mm a", "15:05 下午", none },
        { "ah:mm", "PM 3:05", none },
        { "EEEE ah:mm", "星期四 下午13:05", none },
        { "EEEE ah:mm", "周八 下午3:05", none },
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " <- \"" + c.text + "\"");
        const QDateTime read = DateFormat::parse(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern));
        // Validity is compared for refused rows too; the moment is compared only where one is
        // expected, since an invalid date has none.
        EXPECT_EQ(read.isValid(), c.date.isValid());
        if (c.date.isValid()) {
            EXPECT_EQ(read.toMSecsSinceEpoch(), c.date.toMSecsSinceEpoch());
        }
    }
}

TEST(DateFormat, OneFormatterReadsBackWhatItWrote)
{
    // The same object writes and reads, so state left by one call must not disturb the next. The
    // dates cover midnight, a leap day just after noon and the last second of a year.
    const DateFormat format(QStringLiteral("EEEE yyyy/MM/dd ah:mm:ss"));
    for (const QDateTime& date : { local(2016, 1, 1), local(2016, 2, 29, 12, 0, 1), local(2026, 12, 31, 23, 59, 59) }) {
        const QString text = format.format(date);
        EXPECT_EQ(format.parse(text), date) << text.toStdString();
    }
}

// ICU and Qt each read the device's zone from TZ; a moment must be the same wall time in both, and
// the test main pins TZ unless a run asks for another zone.
TEST(DateFormat, WritesAndReadsInTheDeviceTimeZone)
{
    const QByteArray zone = qgetenv("TZ");
    const QByteArray asked = qgetenv("QUORDOCTOR_TEST_TZ");
    EXPECT_EQ(zone, asked.isEmpty() ? QByteArray("Asia/Shanghai") : asked);
    // Every conversion below goes through this zone, so an unknown name stops the test here.
    const QTimeZone device(zone);
    ASSERT_TRUE(device.isValid()) << zone.toStdString();

    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // The moments include the epoch and one 400 days before it, where seconds are negative.
    // 1710000000 is 2024-03-09 16:00 UTC, which is already midnight of 10 March in Shanghai, so
    // the date must roll over with the hour.
    for (const qint64 seconds : { 0LL, 1457075167LL, 1710000000LL, -86400LL * 400 }) {
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        // Qt's own formatting supplies the expected text; these pattern letters mean the same to
        // both.
        const QString wall = moment.toTimeZone(device).toString(pattern);
        EXPECT_EQ(DateFormat::format(moment, pattern), wall);
        // The same moment held in local time must give the same text as the one held in UTC.
        EXPECT_EQ(DateFormat::format(moment.toLocalTime(), pattern), wall);
        EXPECT_EQ(DateFormat::parse(wall, pattern).toSecsSinceEpoch(), seconds) << wall.toStdString();
        EXPECT_EQ(DateFormat::parse(wall, pattern), moment.toLocalTime());
    }
    // Fixed texts for two known zones back up the comparison with Qt: the epoch is 08:00 in
    // Shanghai, eight hours ahead of UTC. Other zones get no such check.
    const QString start
        = DateFormat::format(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (zone == "Asia/Shanghai") {
        EXPECT_EQ(start, QStringLiteral("1970-01-01 08:00"));
    } else if (zone == "UTC") {
        EXPECT_EQ(start, QStringLiteral("1970-01-01 00:00"));
    }
}

} // namespace
