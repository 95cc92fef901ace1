#pragma once

#include "Platform/DateFormat.h"

#include <QString>
#include <memory>

// Formatter factories of the chat's time texts. Patterns are the phone's (platform::DateFormat).
namespace NSDateFormatterCategory {

// A formatter with no pattern: it writes nothing and reads nothing.
std::unique_ptr<platform::DateFormat> dateFormatter();
std::unique_ptr<platform::DateFormat> dateFormatterWithFormat(const QString& dateFormat);
// "yyyy-MM-dd HH:mm:ss".
std::unique_ptr<platform::DateFormat> defaultDateFormatter();

} // namespace NSDateFormatterCategory
