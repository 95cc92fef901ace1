#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QVariant>

// Text helpers shared by the screens: JSON text, dates, blank checks, number texts, text measuring,
// age and distance. A null QString stands for "no text"; an invalid QDateTime for "no date".
class XYString final {
public:
    XYString() = delete;

    // Undefined for no text or text that is not a JSON object or array.
    static QJsonValue getObjectFromJsonString(const QString& text);
    // Compact JSON of an object or array; a null QString for anything else.
    static QString getJsonStringFromObject(const QJsonValue& object);

    // Formats are the phone's date patterns (platform::DateFormat), not Qt's: "EEEE" is the weekday
    // name and "a" the 上午/下午 marker. The one-argument form reads "yyyy-MM-dd HH:mm:ss".
    static QDateTime NSStringToDate(const QString& text);
    static QDateTime NSStringToDate(const QString& text, const QString& format);
    static QString NSDateToString(const QDateTime& date, const QString& format);

    // Yes for no value, the JSON null of an answer, the text "(null)" and text that is empty once
    // spaces and tabs are trimmed from both ends. Takes a QString, a QJsonValue or any QVariant.
    static bool isBlankString(const QVariant& value);
    static QString IsNotNull(const QVariant& value);

    static QString changeFloatWithString(const QString& text);
    static QString changeFloatWithFloat(double number);
    static QString newFloat(double number, int decimals);

    static bool isValidateMobile(const QString& text);

    static QUrl UrlWithStringForImage(const QString& address);
    static QString removeYaSuoAttribute(const QString& address);

    static bool isPureInt(const QString& text);
    static bool isPureFloat(const QString& text);

    static qreal HeightForText(const QString& text, qreal fontSize, qreal width);
    static qreal WidthForString(const QString& text, qreal fontSize);

    static qint64 getSecondsWithBeginDate(const QString& begin, const QString& end);
    static int ageWithDateOfBirth(const QDateTime& birth);
    static double distanceBetweenOrderBylat1(double lat1, double lat2, double lng1, double lng2);
};
