#pragma once

#include <QDateTime>
#include <QString>

// How long ago an article was published: seconds, minutes, hours, days, months or years, counted
// on the platform clock. The minute, hour, day and year texts are the "NSDateCategory.textN" formats
// of the strings table, each given the quotient with its fraction and shown as a whole number.
namespace NSDateTimeInterval {

QString KDWtimeIntervalDescription(const QDateTime& date);
// The text for an article's `public_at` ("yyyy-MM-dd HH:mm:ss" in the device's time zone); empty
// when it cannot be read.
QString publicTimeDescription(const QString& publicAt);

} // namespace NSDateTimeInterval
