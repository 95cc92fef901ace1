/*
 * Pins down the text utilities by feeding small inputs with known answers: blank checks, number
 * and version texts, input patterns, image addresses, JSON, dates, distances, text measuring and
 * Base64. Most tests walk a table of rows and print the row on a mismatch, so one run shows each
 * row that fails. The input patterns run as a parameterised suite instead, which gives every row
 * its own test. Where two functions undo each other, such as encoding and decoding, the output of
 * one is fed into the other. Only the age test needs the application fixture, because age is
 * counted up to the day of a clock that the test moves.
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Text/NSData+Base64Additions.h"
#include "Controllers/Utils/Text/NSString+CompareVersion.h"
#include "Controllers/Utils/Text/NSString+Valid.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Controllers/Utils/Text/XYString.h"
#include "support/Harness.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace {

// ---- blank checks -------------------------------------------------------------------------------

TEST(TextHelpers, BlankIsNoValueJsonNullTheNullTextOrSpacesAndTabsOnly)
{
    // Pairs a value with the expected verdict. The ideographic space U+3000 counts as a space, but
    // a line feed does not, so a text holding just "\n" is not blank. A number is never blank
    // here, even 0, whether it comes as a plain variant or as a JSON value; treating 0 as missing
    // would break these rows.
    const QList<std::pair<QVariant, bool>> cases = {
        { QVariant(), true },
        { QVariant::fromValue(nullptr), true },
        { QVariant(QJsonValue(QJsonValue::Null)), true },
        { QVariant(QJsonValue(QJsonValue::Undefined)), true },
        { QVariant(QString()), true },
        { QVariant(QStringLiteral("(null)")), true },
        { QVariant(QStringLiteral("")), true },
        { QVariant(QStringLiteral("  ")), true },
        { QVariant(QStringLiteral("\t \u3000")), true },
        { QVariant(QJsonValue(QStringLiteral(" "))), true },
        { QVariant(QStringLiteral("a")), false },
        { QVariant(QStringLiteral("\n")), false },
        { QVariant(QStringLiteral(" a ")), false },
        { QVariant(QJsonValue(QStringLiteral("x"))), false },
        { QVariant(QJsonValue(0)), false },
        { QVariant(0), false },
    };
    // The type name is printed next to the text because several rows, such as the null pointer and
    // JSON null, convert to the same empty text and could not be told apart otherwise.
    for (const auto& [value, blank] : cases)
        EXPECT_EQ(XYString::isBlankString(value), blank)
            << value.toString().toStdString() << " " << value.metaType().name();
}

// The result can go straight to display: blank values collapse to the empty text, and other texts
// come back exactly as given, outer spaces included.
TEST(TextHelpers, IsNotNullGivesTheEmptyTextForBlankAndTheTextOtherwise)
{
    EXPECT_EQ(XYString::IsNotNull(QStringLiteral("(null)")), QString(""));
    // Qt treats a null and an empty QString as equal, so comparing with "" would not notice a null
    // result. This line adds that the returned text is empty but not null.
    EXPECT_FALSE(XYString::IsNotNull(QVariant()).isNull());
    EXPECT_EQ(XYString::IsNotNull(QJsonValue(QJsonValue::Null)), QString(""));
    EXPECT_EQ(XYString::IsNotNull(QStringLiteral(" 张三 ")), QString(" 张三 "));
    EXPECT_EQ(XYString::IsNotNull(QJsonValue(QStringLiteral("李四"))), QString("李四"));
}

// True means that the text holds something besides spaces and tabs, so this check runs the
// opposite way to isBlankString. A lone line feed counts as content in both.
TEST(TextHelpers, BlankSpaceCheckOfTheChatScreen)
{
    EXPECT_TRUE(NSStringRegular::validateBlankSpace(QStringLiteral(" 好 ")));
    EXPECT_TRUE(NSStringRegular::validateBlankSpace(QStringLiteral("\n")));
    EXPECT_FALSE(NSStringRegular::validateBlankSpace(QStringLiteral(" \t ")));
    EXPECT_FALSE(NSStringRegular::validateBlankSpace(QString()));
}

// ---- number texts -------------------------------------------------------------------------------

TEST(TextHelpers, ChangeFloatDropsOnlyTheZerosOfAFraction)
{
    // Zeros may be cut only behind a decimal point: "100" and "10" must survive, while "12.500"
    // loses two zeros and "12.000" loses the point as well. When nothing is left in front of the
    // point, as with ".000" or the empty text, the answer is "0" and not an empty text.
    const QList<std::pair<QString, QString>> cases = { { "12.500", "12.5" }, { "12.000", "12" }, { "0.000", "0" },
        { ".000", "0" }, { "", "0" }, { "1.05", "1.05" }, { "0.50", "0.5" }, { "100", "100" }, { "100.0", "100" },
        { "10", "10" }, { "0", "0" }, { "-2.50", "-2.5" } };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(XYString::changeFloatWithString(text), expected) << text.toStdString();
}

// The two formatters treat trailing zeros differently. changeFloatWithFloat gives the shortest
// form, so 3 becomes "3", while newFloat keeps exactly the number of decimals asked for, so 2 with
// three decimals becomes "2.000".
TEST(TextHelpers, NumberTexts)
{
    EXPECT_EQ(XYString::changeFloatWithFloat(2.5), QString("2.5"));
    EXPECT_EQ(XYString::changeFloatWithFloat(3), QString("3"));
    EXPECT_EQ(XYString::changeFloatWithFloat(100), QString("100"));
    EXPECT_EQ(XYString::changeFloatWithFloat(0), QString("0"));
    EXPECT_EQ(XYString::newFloat(3.14159, 2), QString("3.14"));
    EXPECT_EQ(XYString::newFloat(3.14159, 0), QString("3"));
    EXPECT_EQ(XYString::newFloat(2, 3), QString("2.000"));
}

TEST(TextHelpers, PureIntegerAndFloatTexts)
{
    struct Case {
        const char* text;
        bool isInt;
        bool isFloat;
    };
    // A number must fill the whole text, though white space around it is tolerated, as in " -7
    // \n". Every integer text also passes as a float. For a float, digits are enough on one side
    // of the point (".5" and "5."), but a lone point, a lone sign or an exponent without digits
    // fails.
    const Case cases[] = {
        { "42", true, true },
        { " -7 \n", true, true },
        { "+3", true, true },
        { "4.2", false, true },
        { ".5", false, true },
        { "5.", false, true },
        { "-1e-3", false, true },
        { "2E8", false, true },
        { "", false, false },
        { "12a", false, false },
        { "+", false, false },
        { "1e", false, false },
        { "1 2", false, false },
        { "abc", false, false },
        { ".", false, false },
        { "1.2.3", false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XYString::isPureInt(QString::fromUtf8(c.text)), c.isInt) << c.text;
        EXPECT_EQ(XYString::isPureFloat(QString::fromUtf8(c.text)), c.isFloat) << c.text;
    }
}

// ---- input patterns -----------------------------------------------------------------------------

struct PatternCase {
    // Used only in the printed name of a row; the function that runs is the pointer in fn, so the
    // two must be kept in step by hand.
    const char* check;
    // A plain function pointer lets checks from different scopes share one table, as long as each
    // takes a const QString& and returns bool.
    bool (*fn)(const QString&);
    const char* text;
    bool expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of PatternCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const PatternCase& c, std::ostream* os)
{
    *os << c.check << "(\"" << c.text << "\")";
}

// Carries no state of its own; it exists to hand one PatternCase to each run of the test below.
class InputPatterns : public ::testing::TestWithParam<PatternCase> { };

// The rows stress both ends of the text. A valid address behind "x " or a valid number followed by
// "\n" must fail, so a search for a match inside the text is not enough. In Perl-style patterns a
// plain $ also matches just before a final line feed, which is why that row is worth keeping.
TEST_P(InputPatterns, MatchTheWholeText)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(c.fn(QString::fromUtf8(c.text)), c.expected);
}

using namespace NSStringRegular;

// The rows sit on the edges of each rule. Both mobile checks want 11 digits, but isValidateMobile
// refuses the prefixes 168 and 198 while isMobileNumber takes 169. Identity cards have 15 digits,
// or 17 followed by a digit, X or x. Passwords run from 6 to 20 ASCII letters or digits, nicknames
// from 2 to 8 Chinese characters. Bank cards pass with 16 and 19 digits and fail with 17. An email
// ending in five letters fails. For isChinese the last accepted character is U+9FA5, so U+9FA6
// just behind it is refused.
INSTANTIATE_TEST_SUITE_P(TextHelpers, InputPatterns,
    ::testing::Values(PatternCase { "isMobileNumber", isMobileNumber, "13800138000", true },
        PatternCase { "isMobileNumber", isMobileNumber, "16900000000", true },
        PatternCase { "isMobileNumber", isMobileNumber, "1380013800", false },
        PatternCase { "isMobileNumber", isMobileNumber, "138001380001", false },
        PatternCase { "isMobileNumber", isMobileNumber, "+8613800138000", false },
        PatternCase { "isMobileNumber", isMobileNumber, "23800138000", false },
        PatternCase { "isMobileNumber", isMobileNumber, "13800138000\n", false },
        // The numbers go to the service as typed: digits of other scripts would pass a check that
        // the service then fails, so only ASCII digits count.
        PatternCase { "isMobileNumber", isMobileNumber, "１３８００１３８０００", false },
        PatternCase { "isMobileNumber", isMobileNumber, "1٣800138000", false },
        PatternCase { "isValidateMobile", XYString::isValidateMobile, "13800138000", true },
        PatternCase { "isValidateMobile", XYString::isValidateMobile, "14700138000", true },
        PatternCase { "isValidateMobile", XYString::isValidateMobile, "15800138000", true },
        PatternCase { "isValidateMobile", XYString::isValidateMobile, "17000138000", true },
        PatternCase { "isValidateMobile", XYString::isValidateMobile, "18800138000", true },
        PatternCase { "isValidateMobile", XYString::isValidateMobile, "16800138000", false },
        PatternCase { "isValidateMobile", XYString::isValidateMobile, "19800138000", false },
        PatternCase { "isValidateMobile", XYString::isValidateMobile, "1380013800", false },
        PatternCase { "validateIdentityCard", validateIdentityCard, "110101800101001", true },
        PatternCase { "validateIdentityCard", validateIdentityCard, "11010119800101001X", true },
        PatternCase { "validateIdentityCard", validateIdentityCard, "11010119800101001x", true },
        PatternCase { "validateIdentityCard", validateIdentityCard, "110101198001010011", true },
        PatternCase { "validateIdentityCard", validateIdentityCard, "", false },
        PatternCase { "validateIdentityCard", validateIdentityCard, "1101011980010100", false },
        PatternCase { "validateIdentityCard", validateIdentityCard, "11010119800101001Y", false },
        PatternCase { "validateIdentityCard", validateIdentityCard, "X1010119800101001", false },
        PatternCase { "validateIdentityCard", validateIdentityCard, "１１０１０１８００１０１００１", false },
        PatternCase { "validatePassword", validatePassword, "abc123", true },
        PatternCase { "validatePassword", validatePassword, "ABCdef0123456789xyzQ", true },
        PatternCase { "validatePassword", validatePassword, "abc12", false },
        PatternCase { "validatePassword", validatePassword, "ABCdef0123456789xyzQR", false },
        PatternCase { "validatePassword", validatePassword, "abc 123", false },
        PatternCase { "validatePassword", validatePassword, "abc_123", false },
        PatternCase { "validatePassword", validatePassword, "密码abc123", false },
        PatternCase { "validateNickname", validateNickname, "张三", true },
        PatternCase { "validateNickname", validateNickname, "一二三四五六七八", true },
        PatternCase { "validateNickname", validateNickname, "张", false },
        PatternCase { "validateNickname", validateNickname, "一二三四五六七八九", false },
        PatternCase { "validateNickname", validateNickname, "张三a", false },
        PatternCase { "validateBankCard", validateBankCard, "6222020200112233", true },
        PatternCase { "validateBankCard", validateBankCard, "6222020200112233445", true },
        PatternCase { "validateBankCard", validateBankCard, "62220202001122334", false },
        PatternCase { "validateEmail", validateEmail, "doctor.li@example.cn", true },
        PatternCase { "validateEmail", validateEmail, "a+b@mail.example.com", true },
        PatternCase { "validateEmail", validateEmail, "doctor@example", false },
        PatternCase { "validateEmail", validateEmail, "doctor@example.abcde", false },
        PatternCase { "validateEmail", validateEmail, "x doctor@example.cn", false },
        PatternCase { "isChinese", NSStringValid::isChinese, "中文", true },
        PatternCase { "isChinese", NSStringValid::isChinese, "龥", true },
        PatternCase { "isChinese", NSStringValid::isChinese, "", false },
        PatternCase { "isChinese", NSStringValid::isChinese, "中a", false },
        PatternCase { "isChinese", NSStringValid::isChinese, "\xE9\xBE\xA6", false } // U+9FA6
        ));

// ---- versions -----------------------------------------------------------------------------------

TEST(TextHelpers, NewerVersionComparesNumberByNumber)
{
    // The flag newer is true when other is the higher version, not when mine is.
    struct Case {
        const char* mine;
        const char* other;
        bool newer;
    };
    // Parts are compared as numbers, so 10 beats 9 in "1.10" against "1.9", and "1.09" equals
    // "1.9". A missing part counts as zero: "1.9.0" is not newer than "1.9", but "1.9.1" is. The
    // last row uses numbers too large for 64 bits, so converting the parts to a built-in integer
    // would overflow and lose the order.
    const Case cases[] = {
        { "1.9", "1.10", true },
        { "1.10", "1.9", false },
        { "1.9", "1.9", false },
        { "1.9", "1.9.1", true },
        { "1.9.1", "1.9", false },
        { "1.9", "1.9.0", false },
        { "2.0", "10.0", true },
        { "2.3.0", "2.3.1", true },
        { "", "1", true },
        { "1", "", false },
        { "1.09", "1.9", false },
        { "1.2", "1.2beta", false },
        { "1.99999999999999999999", "1.100000000000000000000", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NSStringCompareVersion::compareWithAppVersion(QString::fromUtf8(c.mine), QString::fromUtf8(c.other)),
            c.newer)
            << c.mine << " vs " << c.other;
}

// ---- image addresses ----------------------------------------------------------------------------

TEST(TextHelpers, ImageAddressSizeSuffix)
{
    // The suffix is added behind the complete file name, so the address keeps its own ".jpg" and
    // gains a second one. Removing the suffix must give back the exact address.
    const QString address = QStringLiteral("http://img.example.cn/a/b.jpg");
    const QUrl scaled = XYString::UrlWithStringForImage(address);
    EXPECT_EQ(scaled.toString(), address + QStringLiteral("@800w_600h_10Q.jpg"));
    EXPECT_EQ(XYString::removeYaSuoAttribute(scaled.toString()), address);
    EXPECT_EQ(XYString::removeYaSuoAttribute(address), address);
    // The cut is made at the first @. Cutting at the last one would leave "a@1" here.
    EXPECT_EQ(XYString::removeYaSuoAttribute(QStringLiteral("a@1@2")), QString("a"));
}

// ---- JSON text ----------------------------------------------------------------------------------

TEST(TextHelpers, JsonTextToObject)
{
    const QJsonValue object = XYString::getObjectFromJsonString(QStringLiteral(R"({"name":"张三","ids":[1,2]})"));
    ASSERT_TRUE(object.isObject());
    EXPECT_EQ(object[QStringLiteral("name")].toString(), QString("张三"));
    EXPECT_EQ(object[QStringLiteral("ids")].toArray().size(), 2);
    EXPECT_TRUE(XYString::getObjectFromJsonString(QStringLiteral("[1,\"x\"]")).isArray());

    // Text that is null, empty, cut short or not JSON at all gives Undefined. That is distinct
    // from JSON null in Qt, so callers that test only isNull would miss a failure.
    for (const QString& bad : { QString(), QString(""), QStringLiteral("{\"a\":"), QStringLiteral("hello") })
        EXPECT_TRUE(XYString::getObjectFromJsonString(bad).isUndefined()) << bad.toStdString();
}

TEST(TextHelpers, ObjectToCompactJsonText)
{
    const QJsonObject object { { "name", "李四" }, { "list", QJsonArray { 1, true } } };
    // The name was inserted first but the list is expected first, because QJsonObject keeps its
    // keys sorted. The order of the text therefore does not depend on the order of insertion.
    EXPECT_EQ(XYString::getJsonStringFromObject(object), QString(R"({"list":[1,true],"name":"李四"})"));
    EXPECT_EQ(XYString::getJsonStringFromObject(QJsonArray { "a" }), QString(R"(["a"])"));
    // Only objects and arrays become text. A bare string or null gives a null QString, and isNull
    // is asked on purpose, since an empty text would compare equal to it.
    EXPECT_TRUE(XYString::getJsonStringFromObject(QJsonValue(QStringLiteral("a"))).isNull());
    EXPECT_TRUE(XYString::getJsonStringFromObject(QJsonValue(QJsonValue::Null)).isNull());
    EXPECT_EQ(XYString::getObjectFromJsonString(XYString::getJsonStringFromObject(object)), QJsonValue(object));
}

// ---- dates --------------------------------------------------------------------------------------

TEST(TextHelpers, DatesParseAndFormatInLocalTime)
{
    // Called without a pattern, the function expects date and time in this full form. A text with
    // the date alone does not fit it and gives an invalid QDateTime instead of midnight.
    const QDateTime date = XYString::NSStringToDate(QStringLiteral("2016-03-04 05:06:07"));
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(date, QDateTime(QDate(2016, 3, 4), QTime(5, 6, 7)));
    EXPECT_FALSE(XYString::NSStringToDate(QStringLiteral("2016-03-04")).isValid());
    EXPECT_FALSE(XYString::NSStringToDate(QString()).isValid());

    const QDateTime day = XYString::NSStringToDate(QStringLiteral("2016年03月04日"), QStringLiteral("yyyy年MM月dd日"));
    // With a pattern that has no time fields, the missing time becomes midnight local time.
    EXPECT_EQ(day, QDateTime(QDate(2016, 3, 4), QTime(0, 0)));
    EXPECT_EQ(XYString::NSDateToString(date, QStringLiteral("MM-dd HH:mm")), QString("03-04 05:06"));
    // One pattern letter means no padding, so March is "3" here but "03" under the MM of the
    // previous check.
    EXPECT_EQ(XYString::NSDateToString(date, QStringLiteral("yyyy年M月d日")), QString("2016年3月4日"));
    // The phone's pattern letters, not Qt's: a weekday name and the 上午/下午 marker.
    EXPECT_EQ(XYString::NSDateToString(date, QStringLiteral("EEEE ah:mm")), QString("星期五 上午5:06"));
    // The day-half marker has to shift the hour when reading: 下午5:06 is 17:06. Ignoring it would
    // give 05:06, a valid but wrong time.
    EXPECT_EQ(XYString::NSStringToDate(QStringLiteral("2016/03/04 下午5:06"), QStringLiteral("yyyy/MM/dd ah:mm")),
        QDateTime(QDate(2016, 3, 4), QTime(17, 6)));
}

// The difference is the second text minus the first, so swapping the arguments only changes the
// sign.
TEST(TextHelpers, SecondsBetweenDateTexts)
{
    const QString a = QStringLiteral("2016-01-01 00:00:00");
    const QString b = QStringLiteral("2016-01-01 00:01:30");
    EXPECT_EQ(XYString::getSecondsWithBeginDate(a, b), 90);
    EXPECT_EQ(XYString::getSecondsWithBeginDate(b, a), -90);
    EXPECT_EQ(
        XYString::getSecondsWithBeginDate(QStringLiteral("2016-01-01 00:00:00"), QStringLiteral("2016-01-02 00:00:00")),
        86400);
    // A text that does not parse counts as the start of 1970.
    EXPECT_EQ(
        XYString::getSecondsWithBeginDate(QStringLiteral("soon"), b), XYString::NSStringToDate(b).toSecsSinceEpoch());
    // Both texts fail to parse, both count as the start of 1970, and the difference is 0.
    EXPECT_EQ(XYString::getSecondsWithBeginDate(QString(), QStringLiteral("")), 0);
}

// The fixture is needed for the application clock, which stands still until advance moves it by a
// number of milliseconds. With the real clock the expected ages would change over time.
class AgeTest : public harness::AppTest { };

TEST_F(AgeTest, AgeCountsBirthdaysPassedByTodayOfTheAppClock)
{
    // The app clock stands at 2026-12-16 10:00.
    const auto born = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    // The years differ by 30, but the birthday is tomorrow, so one year is taken off. On the
    // birthday itself, the next row, the full 30 already count.
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(1996, 12, 17)), 29);
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(1996, 12, 16)), 30);
    // Month and day have to be compared together. Day 30 is larger than today's 16, yet November
    // has passed, so a check of the day alone would wrongly give 29.
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(1996, 11, 30)), 30);
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(1997, 1, 1)), 29);
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(2025, 12, 31)), 0);
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(2026, 1, 1)), 0);
    // A birth date in the future would give a negative age, 2026 minus 2030; the result is held at
    // 0. An invalid date gives 0 too.
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(2030, 1, 1)), 0);
    EXPECT_EQ(XYString::ageWithDateOfBirth(QDateTime()), 0);

    // One day on, the clock stands at 2026-12-17: the birthday that was still ahead now counts,
    // and the one on the 18th does not.
    advance(24 * 3600 * 1000);
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(1996, 12, 17)), 30);
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(1996, 12, 18)), 29);

    advance(16 * 24 * 3600 * 1000LL); // 2027-01-02
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(2026, 1, 1)), 1);
    // The years differ by one although the child is two days old, so the birthday check has to
    // bring the age back to 0.
    EXPECT_EQ(XYString::ageWithDateOfBirth(born(2026, 12, 31)), 0);
}

// ---- distance -----------------------------------------------------------------------------------

TEST(TextHelpers, DistanceInKilometres)
{
    // Equal points are a delicate input: a formula based on the arc cosine can get an argument
    // slightly above 1 through rounding and return NaN. Several places are tried because the
    // rounding depends on the coordinates.
    for (const auto& [lat, lng] :
        { std::pair { 0.0, 0.0 }, { 39.9042, 116.4074 }, { 31.2304, 121.4737 }, { -33.86, 151.2 } }) {
        const double d = XYString::distanceBetweenOrderBylat1(lat, lat, lng, lng);
        EXPECT_FALSE(std::isnan(d)) << lat << "," << lng;
        EXPECT_NEAR(d, 0.0, 1e-3) << lat << "," << lng;
    }
    // One degree of latitude along a meridian. On a sphere with a radius of 6371.004 km that is
    // 6371.004 * π / 180, about 111.195 km.
    EXPECT_NEAR(XYString::distanceBetweenOrderBylat1(30, 31, 120, 120), 111.2, 0.05);
    // Beijing to Shanghai; the latitudes come first, then the longitudes.
    EXPECT_NEAR(XYString::distanceBetweenOrderBylat1(39.9042, 31.2304, 116.4074, 121.4737), 1067.3, 1.0);
    // Opposite points on the equator are half a circumference apart: π times the radius, 12742008
    // / 2 metres, divided by 1000 for kilometres, which is about 20015.1.
    EXPECT_NEAR(XYString::distanceBetweenOrderBylat1(0, 0, 0, 180), M_PI * 12742008 / 2 / 1000, 0.01);
}

// ---- measuring ----------------------------------------------------------------------------------

TEST(TextHelpers, WidthOfOneLineInTheAppFont)
{
    EXPECT_EQ(XYString::WidthForString(QString(), 15), 0);
    const qreal one = XYString::WidthForString(QStringLiteral("中"), 15);
    EXPECT_GT(one, 10);
    // Two characters must take twice the width of one, so the result may not carry a fixed margin
    // or be rounded up to whole pixels.
    EXPECT_NEAR(XYString::WidthForString(QStringLiteral("中文"), 15), 2 * one, 0.01);
    EXPECT_GT(XYString::WidthForString(QStringLiteral("中"), 20), one);
    // Exact equality is intended: the function must measure with the application font, and any
    // other font or added padding would show up here.
    EXPECT_EQ(XYString::WidthForString(QStringLiteral("abc"), 15),
        QFontMetricsF(AppStyle::systemFont(15)).horizontalAdvance(QStringLiteral("abc")));
}

TEST(TextHelpers, HeightOfTextWrappedAtAWidth)
{
    // The height of one line is measured first and serves as the unit for the checks below, so
    // they do not depend on the metrics of the font.
    const qreal line = XYString::HeightForText(QStringLiteral("中"), 15, 300);
    EXPECT_GT(line, 14);
    EXPECT_EQ(XYString::HeightForText(QString(), 15, 300), 0);
    EXPECT_EQ(XYString::HeightForText(QStringLiteral("一二三"), 15, 300), line);

    // The box is sized from the measured character. Four and a half widths leave room for
    // rounding: four characters fit with certainty and a fifth does not, so ten wrap as 4, 4 and
    // 2.
    const qreal charWidth = XYString::WidthForString(QStringLiteral("中"), 15);
    // Ten characters in a box four and a half characters wide: three lines.
    const qreal three = XYString::HeightForText(QString(10, QChar(0x4E2D)), 15, charWidth * 4.5);
    EXPECT_NEAR(three, 3 * line, 2);
    // A line break starts a new line; a word wider than the box is broken inside.
    EXPECT_NEAR(XYString::HeightForText(QStringLiteral("中\n中"), 15, 300), 2 * line, 2);
    // Sixty letters without a space offer no place for a break between words. Wrapping at words
    // only would keep them on one line, and the height would be too small.
    EXPECT_GT(XYString::HeightForText(QString(60, QLatin1Char('w')), 15, 100), line * 2);
    // Never more than 2000.
    EXPECT_EQ(XYString::HeightForText(QString(5000, QChar(0x4E2D)), 15, 50), 2000);
}

// ---- Base64 -------------------------------------------------------------------------------------

TEST(TextHelpers, Base64Encoding)
{
    using namespace NSDataBase64Additions;
    // The data lengths cover each remainder of a division by three. One byte left over gives two
    // characters and "==", two give three characters and "=", and none gives no padding.
    const QList<std::pair<QByteArray, QString>> cases = { { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" },
        { "foo", "Zm9v" }, { "foob", "Zm9vYg==" }, { "foobar", "Zm9vYmFy" } };
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(base64Encoding(data), text) << data.toStdString();
        EXPECT_EQ(dataWithBase64EncodedString(text), data) << text.toStdString();
    }
}

TEST(TextHelpers, Base64LinesEndWithALineFeedOnceFull)
{
    using namespace NSDataBase64Additions;
    // The line feed follows each full line, the last one included, so eight characters at length 4
    // end with "\n".
    EXPECT_EQ(base64EncodingWithLineLength("foobar", 4), QString("Zm9v\nYmFy\n"));
    // Characters come in whole groups of four, and the length is tested after a group. At length 6
    // the first group reaches only 4, so the line goes on to 8 before it breaks.
    EXPECT_EQ(base64EncodingWithLineLength("foobarfoobar", 6), QString("Zm9vYmFy\nZm9vYmFy\n"));
    // The last line holds 4 of 8 characters and is not full, so no line feed follows it.
    EXPECT_EQ(base64EncodingWithLineLength("foobarfo", 8), QString("Zm9vYmFy\nZm8="));
    // Zero means no line breaks at all, not a break after every group.
    EXPECT_EQ(base64EncodingWithLineLength("foobar", 0), QString("Zm9vYmFy"));
    EXPECT_EQ(base64EncodingWithLineLength("foobar", 100), QString("Zm9vYmFy"));
}

TEST(TextHelpers, Base64DecodingSkipsForeignCharactersAndStopsAtPadding)
{
    using namespace NSDataBase64Additions;
    EXPECT_EQ(dataWithBase64EncodedString(QStringLiteral("Zm9v\nYm Fy\r\n")), QByteArray("foobar"));
    // Decoding ends at the first padding, so the complete group behind it is ignored and only "f"
    // comes back.
    EXPECT_EQ(dataWithBase64EncodedString(QStringLiteral("Zg==Zm9v")), QByteArray("f"));
    EXPECT_EQ(dataWithBase64EncodedString(QStringLiteral("Zm8=Zm9v")), QByteArray("fo"));
    // Missing padding is accepted: three characters carry 18 bits, enough for the two bytes of
    // "fo".
    EXPECT_EQ(dataWithBase64EncodedString(QStringLiteral("Zm8")), QByteArray("fo"));
    EXPECT_TRUE(dataWithBase64EncodedString(QString()).isEmpty());
    EXPECT_TRUE(dataWithBase64EncodedString(QStringLiteral("====")).isEmpty());

    // All 256 byte values go through, so zero bytes and those above 127, where a signed char turns
    // negative, are covered too.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // 256 bytes make 86 groups, or 344 characters: four full lines of 76 and a last one of 40.
    const QString text = base64EncodingWithLineLength(all, 76);
    EXPECT_EQ(dataWithBase64EncodedString(text), all);
    // With the line feeds removed, the text must match Qt's own encoder, an independent check that
    // a round trip alone would not give.
    EXPECT_EQ(QString(text).remove(QLatin1Char('\n')), QString::fromLatin1(all.toBase64()));
}

} // namespace
