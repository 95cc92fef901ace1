#pragma once

#include "Controllers/Base/Palette.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class QLabel;

// What the order rows share: the colours, the service's time texts, prices and captioned texts.
namespace OrderRowText {

inline const QColor kOrange = Palette::kOrange;
inline const QColor kGreen = Palette::kGreen;
inline constexpr auto kServerTimeFormat = "yyyy/MM/dd HH:mm:ss";

// A server time as its written components. No time zone is applied: a time that falls into a
// daylight-saving gap of the device's zone still shows as the service wrote it.
struct ServerTime {
    QDate date;
    QTime time;
};
// "yyyy/MM/dd HH:mm:ss" (one or two digits for the parts after the year); none for anything else.
std::optional<ServerTime> parseServerTime(const QString& text);

// "2016/3/5 09:07": year, month and day without leading zeros, hour and minute on two digits.
QString shortTime(const ServerTime& time);
// "<time>生成该订单"; empty when the creation time cannot be read.
QString createdText(const QString& createdAt);

// "%ld元/%@": the price truncated toward zero, then the unit.
QString priceText(double price, const QString& unit);

// The caption followed by the value, the caption green; nothing is coloured when either reads
// "null". Returned as rich text for a label, every character of both texts escaped, so a server
// text never becomes markup.
QString fillWithaString(const QString& caption, const QString& value);
// The text a rich text of these helpers shows.
QString plainOf(const QString& richText);
// Rich text of plain parts, each in its colour (an invalid colour keeps the label's).
QString coloured(const QList<std::pair<QString, QColor>>& parts);

// A label that shows these helpers' rich text and nothing else (no links).
void makeRichLabel(QLabel* label);

// A mobile number as a `tel:` address: digits with an optional leading "+"; spaces, hyphens and
// brackets are dropped. None for anything else, or when no digit remains.
std::optional<QString> telAddress(const QString& mobile);

} // namespace OrderRowText
