/*
 * Static helpers for JSON, dates, blank and number texts, image addresses, text measuring, ages
 * and distances. They share no state, and a bad input mostly comes back as a neutral value, such
 * as Undefined, an empty text or 0, so callers must test for it. Several build on each other:
 * IsNotNull relies on isBlankString, changeFloatWithFloat on changeFloatWithString, and
 * getSecondsWithBeginDate on NSStringToDate.
 */
#include "Controllers/Utils/Text/XYString.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Platform/DateFormat.h"
#include "Platform/Services.h"
#include "Platform/Time.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr auto kDateTimePattern = "yyyy-MM-dd HH:mm:ss";
constexpr qreal kMaxTextHeight = 2000;

bool matchesWholeText(const QString& text, const QString& pattern)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

} // namespace

// Gives a value only for a list or an object at the top level; a null text, a parse error or a
// bare value such as 5 gives Undefined.
QJsonValue XYString::getObjectFromJsonString(const QString& text)
{
    if (text.isNull())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (doc.isArray())
        return doc.array();
    if (doc.isObject())
        return doc.object();
    return QJsonValue(QJsonValue::Undefined);
}

// Compact output without line breaks; anything but an object or a list gives a null string.
QString XYString::getJsonStringFromObject(const QJsonValue& object)
{
    if (object.isObject())
        return QString::fromUtf8(QJsonDocument(object.toObject()).toJson(QJsonDocument::Compact));
    if (object.isArray())
        return QString::fromUtf8(QJsonDocument(object.toArray()).toJson(QJsonDocument::Compact));
    return {};
}

QDateTime XYString::NSStringToDate(const QString& text)
{
    return NSStringToDate(text, QString::fromLatin1(kDateTimePattern));
}

QDateTime XYString::NSStringToDate(const QString& text, const QString& format)
{
    return platform::DateFormat::parse(text, format);
}

QString XYString::NSDateToString(const QDateTime& date, const QString& format)
{
    return platform::DateFormat::format(date, format);
}

// A value counts as blank when it is missing, a JSON null, or a text that is empty or holds only
// spaces and tabs. JSON values are unwrapped first, so both kinds of text meet the same last test.
bool XYString::isBlankString(const QVariant& value)
{
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr)
        return true;
    QString text;
    if (value.metaType().id() == QMetaType::QJsonValue) {
        const QJsonValue json = value.toJsonValue();
        if (json.isNull() || json.isUndefined())
            return true;
        if (!json.isString())
            return false;
        text = json.toString();
    } else if (value.metaType().id() == QMetaType::QString) {
        text = value.toString();
    } else {
        // Numbers, lists and objects are values, never blank text.
        return false;
    }
    // Answers sometimes carry a missing value written out as the text "(null)".
    return text == QStringLiteral("(null)") || !NSStringRegular::validateBlankSpace(text);
}

QString XYString::IsNotNull(const QVariant& value)
{
    if (isBlankString(value))
        return QStringLiteral("");
    // The JSON wrapper is taken off before conversion, so a JSON number 5 reads "5".
    if (value.metaType().id() == QMetaType::QJsonValue)
        return value.toJsonValue().toVariant().toString();
    return value.toString();
}

QString XYString::changeFloatWithString(const QString& text)
{
    // Only a fraction has trailing zeros to drop; "100" must stay a hundred.
    if (!text.isEmpty() && !text.contains(QLatin1Char('.')))
        return text;
    // Walks back over zeros to the first other character: "1.50" gives "1.5", "2.00" stops at the
    // point and gives "2", and ".00" gives "0".
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('0'))
            continue;
        if (c == QLatin1Char('.'))
            return i == 0 ? QStringLiteral("0") : text.left(i);
        return text.left(i + 1);
    }
    // Only an empty text gets here, since a text with a point returns inside the loop.
    return QStringLiteral("0");
}

QString XYString::changeFloatWithFloat(double number)
{
    // "%f" writes six decimals, so 0.5 becomes "0.500000" and then "0.5", and anything that rounds
    // to zero there gives "0".
    return changeFloatWithString(QString::asprintf("%f", number));
}

QString XYString::newFloat(double number, int decimals)
{
    // The star takes its precision from decimals: 3.14159 with 2 gives "3.14", trailing zeros
    // kept.
    return QString::asprintf("%0.*f", decimals, number);
}

bool XYString::isValidateMobile(const QString& text)
{
    // Eleven digits, the second limited to 3, 4, 5, 7 or 8, which is stricter than
    // NSStringRegular::isMobileNumber.
    return matchesWholeText(text, QStringLiteral("1[34578]([0-9]){9}"));
}

QUrl XYString::UrlWithStringForImage(const QString& address)
{
    // The image service scales and recompresses on the fly when asked by this suffix.
    return QUrl(address + QStringLiteral("@800w_600h_10Q.jpg"));
}

QString XYString::removeYaSuoAttribute(const QString& address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return address;
    return address.left(at);
}

bool XYString::isPureInt(const QString& text)
{
    // The number of digits is not limited, so a match does not promise that the value fits an int.
    return matchesWholeText(text, QStringLiteral("\\s*[+-]?[0-9]+\\s*"));
}

bool XYString::isPureFloat(const QString& text)
{
    // "1.", ".5" and "1e3" match, a lone "." does not; whatever isPureInt accepts passes here too.
    return matchesWholeText(text, QStringLiteral("\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*"));
}

qreal XYString::HeightForText(const QString& text, qreal fontSize, qreal width)
{
    if (text.isEmpty())
        return 0;
    QString laidOut = text;
    // QTextLayout does not break at "\n", only at the line separator character.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, AppStyle::systemFont(fontSize));
    QTextOption option;
    // Like the phone's line-fragment layout: break between words, and inside a word only when it is
    // wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the height is read, as it decides which text the line
        // takes.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        // Stops once the cap is reached, so a very long text is not laid out to its end.
        if (height >= kMaxTextHeight)
            break;
    }
    layout.endLayout();
    // Rounded up so that a fraction of a point does not cut the last line.
    return std::min(std::ceil(height), kMaxTextHeight);
}

qreal XYString::WidthForString(const QString& text, qreal fontSize)
{
    // Measured as a single line, without wrapping.
    return QFontMetricsF(AppStyle::systemFont(fontSize)).horizontalAdvance(text);
}

qint64 XYString::getSecondsWithBeginDate(const QString& begin, const QString& end)
{
    const auto seconds = [](const QString& text) -> qint64 {
        const QDateTime date = NSStringToDate(text);
        // An unreadable text counts as second 0 of 1970, so two of them give a difference of 0.
        return date.isValid() ? date.toSecsSinceEpoch() : 0;
    };
    return seconds(end) - seconds(begin);
}

int XYString::ageWithDateOfBirth(const QDateTime& birth)
{
    // No birthday gives no age rather than the count of years since year zero.
    if (!birth.isValid())
        return 0;
    const QDate born = birth.toLocalTime().date();
    const QDate today = platform::Services::clock().now().toLocalTime().date();
    if (born.year() >= today.year())
        return 0;
    int age = today.year() - born.year();
    // The birthday has not come yet this year: born 20 May 1990, the age on 19 May 2024 is 34 less
    // 1, so 33.
    if (born.month() > today.month() || (born.month() == today.month() && born.day() > today.day()))
        --age;
    return age;
}

// Takes degrees, both latitudes before both longitudes, and returns kilometres. It finds the
// straight chord between the points on a sphere of radius 1, then turns it into an arc.
double XYString::distanceBetweenOrderBylat1(double lat1, double lat2, double lng1, double lng2)
{
    constexpr double kRadiansPerDegree = M_PI / 180.0;
    constexpr double kEarthDiameterMetres = 12742008.0;
    lat1 *= kRadiansPerDegree;
    lat2 *= kRadiansPerDegree;
    lng1 *= kRadiansPerDegree;
    lng2 *= kRadiansPerDegree;
    const double chordSquared
        = 2 - 2 * std::cos(lat1) * std::cos(lat2) * std::cos(lng1 - lng2) - 2 * std::sin(lat1) * std::sin(lat2);
    // Rounding can push the chord of a point to itself just below zero, or of antipodes just past
    // the diameter, where sqrt and asin give NaN.
    const double chord = std::sqrt(std::max(0.0, chordSquared));
    // The arcsine of half the chord is half the angle, so it is multiplied by the diameter, not
    // the radius. One degree along the equator gives about 111.2.
    return std::asin(std::min(1.0, chord / 2)) * kEarthDiameterMetres / 1000;
}
