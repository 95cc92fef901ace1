/*
 * Converts text to GB 18030 through a converter opened for each call; a failure gives an empty
 * array, just as empty text does.
 */
#include "Platform/Gb18030.h"

#include <unicode/ucnv.h>

namespace platform {

QByteArray encodeGb18030(const QString& text)
{
    if (text.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("GB18030", &status);
    if (U_FAILURE(status))
        return {};
    // Four bytes at most per UTF-16 unit.
    QByteArray out(text.size() * 4, Qt::Uninitialized);
    const int32_t length = ucnv_fromUChars(converter, out.data(), int32_t(out.size()),
        reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    // Closed before the status check, so a failed conversion releases the converter too.
    ucnv_close(converter);
    if (U_FAILURE(status))
        return {};
    out.truncate(length);
    return out;
}

} // namespace platform
