/*
 * Builds date formatters that the caller owns, each call giving a new one; the default formatter
 * goes through the factory that takes a pattern.
 */
#include "Controllers/Utils/Text/NSDateFormatter+Category.h"

namespace NSDateFormatterCategory {

std::unique_ptr<platform::DateFormat> dateFormatter()
{
    return std::make_unique<platform::DateFormat>(QString());
}

std::unique_ptr<platform::DateFormat> dateFormatterWithFormat(const QString& dateFormat)
{
    return std::make_unique<platform::DateFormat>(dateFormat);
}

std::unique_ptr<platform::DateFormat> defaultDateFormatter()
{
    return dateFormatterWithFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace NSDateFormatterCategory
