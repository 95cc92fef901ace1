/*
 * Converts between bytes and Base64 text, in groups of three bytes to four characters. Decoding is
 * lenient: it skips characters outside the alphabet, so text wrapped by the encoder reads back
 * unchanged.
 */
#include "Controllers/Utils/Text/NSData+Base64Additions.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

void appendBytes(QByteArray& out, const std::array<int, 4>& group, int count)
{
    // The four 6-bit values form 24 bits, read from the top: "TWFu" is 19, 22, 5, 46 and yields
    // "Man". A short final group passes a smaller count.
    const unsigned bits
        = (unsigned(group[0]) << 18) | (unsigned(group[1]) << 12) | (unsigned(group[2]) << 6) | unsigned(group[3]);
    const char bytes[3] = { char((bits >> 16) & 0xFF), char((bits >> 8) & 0xFF), char(bits & 0xFF) };
    out.append(bytes, count);
}

} // namespace

namespace NSDataBase64Additions {

QByteArray dataWithBase64EncodedString(const QString& text)
{
    QByteArray out;
    std::array<int, 4> group {};
    int pending = 0;
    for (const QChar ch : text) {
        // The first "=" ends decoding; whatever follows it is ignored.
        if (ch == QLatin1Char('='))
            break;
        const int v = valueOf(ch.unicode());
        if (v < 0)
            continue;
        group[pending++] = v;
        if (pending == 4) {
            appendBytes(out, group, 3);
            // A lone leftover character takes its byte's two low bits from the next slot, which
            // must be zero and not a remnant of this group.
            group = {};
            pending = 0;
        }
    }
    // What is left when "=" (or, for text sent without padding, the end) is reached: three
    // characters carry two bytes, one or two carry one.
    if (pending == 3)
        appendBytes(out, group, 2);
    else if (pending > 0)
        appendBytes(out, group, 1);
    return out;
}

QString base64Encoding(const QByteArray& data)
{
    return base64EncodingWithLineLength(data, 0);
}

QString base64EncodingWithLineLength(const QByteArray& data, int lineLength)
{
    QString out;
    out.reserve((data.size() + 2) / 3 * 4 + (lineLength > 0 ? data.size() / 3 + 2 : 0));
    int onLine = 0;
    for (qsizetype i = 0; i < data.size(); i += 3) {
        const qsizetype left = data.size() - i;
        // Without the unsigned cast, a byte above 127 could sign-extend and overwrite its
        // neighbours' bits.
        const unsigned b0 = uchar(data[i]);
        const unsigned b1 = left > 1 ? uchar(data[i + 1]) : 0;
        const unsigned b2 = left > 2 ? uchar(data[i + 2]) : 0;
        const unsigned bits = (b0 << 16) | (b1 << 8) | b2;
        out += QLatin1Char(kAlphabet[(bits >> 18) & 0x3F]);
        out += QLatin1Char(kAlphabet[(bits >> 12) & 0x3F]);
        // Missing bytes count as zero and are marked by padding: "M" becomes "TQ==".
        out += left > 1 ? QLatin1Char(kAlphabet[(bits >> 6) & 0x3F]) : QLatin1Char('=');
        out += left > 2 ? QLatin1Char(kAlphabet[bits & 0x3F]) : QLatin1Char('=');
        if (lineLength > 0) {
            onLine += 4;
            // Lines break only between groups, so a length of 10 gives lines of 12. A final group
            // that fills its line is also followed by a break.
            if (onLine >= lineLength) {
                out += QLatin1Char('\n');
                onLine = 0;
            }
        }
    }
    return out;
}

} // namespace NSDataBase64Additions
