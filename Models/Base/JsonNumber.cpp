/*
 * Scans the longest numeric prefix of a text by hand, then lets std::from_chars convert just that
 * part, independent of the locale. For " -12.5kg" the scan skips the blank, notes the sign and
 * converts "12.5", giving -12.5.
 */
#include "Models/Base/JsonNumber.h"

#include <QVarLengthArray>
#include <charconv>

namespace JsonNumber {

double leadingNumber(QStringView s)
{
    // Reading past the end gives a null character, which matches no test below, so the loops need
    // no bounds checks.
    const auto at = [&](qsizetype i) { return i < s.size() ? s[i].unicode() : u'\0'; };
    const auto isDigit = [&](qsizetype i) { return at(i) >= u'0' && at(i) <= u'9'; };
    qsizetype i = 0;
    while (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\n' || at(i) == u'\r')
        ++i;
    const bool negative = at(i) == u'-';
    if (at(i) == u'+' || at(i) == u'-')
        ++i;
    // The sign stays outside the converted range because std::from_chars accepts no leading plus.
    const qsizetype start = i;
    qsizetype digits = 0;
    for (; isDigit(i); ++i)
        ++digits;
    if (at(i) == u'.')
        for (++i; isDigit(i); ++i)
            ++digits;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers but "-." is not.
    if (digits == 0)
        return 0;
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype j = i + 1;
        if (at(j) == u'+' || at(j) == u'-')
            ++j;
        // The exponent counts only with a digit in it: "12em" stays 12, "1e3" gives 1000.
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    // Only ASCII is left between start and i.
    QVarLengthArray<char, 64> ascii(i - start);
    for (qsizetype k = start; k < i; ++k)
        ascii[k - start] = char(s[k].unicode());
    double d = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
    if (result.ec != std::errc())
        return 0; // beyond the range of a double
    return negative ? -d : d;
}

} // namespace JsonNumber
