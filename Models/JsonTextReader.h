#pragma once

#include <QByteArrayView>
#include <QString>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>

// A forward reader over the text of a JSON answer that Qt's parser has already accepted, for mapping
// records without going through the parsed document. It reads only the common, strict form of JSON;
// whatever it does not recognise it reports as not read, and the caller takes Qt's parse instead.
namespace jsontext {

struct Number {
    bool integer = false; // an integer literal within 64 bits: Qt keeps those exactly
    qint64 i = 0;
    QByteArrayView literal;
    // A fraction written plainly with at most 15 significant digits, between 1e-3 and 1e15, is exactly
    // the shortest text of its double less its trailing zeros (this long); its double is read only
    // when asked for.
    qsizetype plainLength = 0;
    mutable std::optional<double> parsed; // the double, once read

    double value() const
    {
        if (integer)
            return double(i);
        if (!parsed) {
            double d = 0;
            std::from_chars(literal.data(), literal.data() + literal.size(), d);
            parsed = d;
        }
        return *parsed;
    }
};

class Reader {
public:
    explicit Reader(QByteArrayView text) : m_p(text.data()), m_end(text.data() + text.size())
    {
        // Qt accepts a byte-order mark in front of the document.
        if (text.startsWith("\xEF\xBB\xBF"))
            m_p += 3;
    }

    // One level of nesting entered by a recursive reader, for as long as it lives; levels deeper
    // than Qt's parser takes are not allowed (nor would the stack hold them).
    class Level {
    public:
        explicit Level(Reader& reader) : m_reader(reader) { ++m_reader.m_depth; }
        ~Level() { --m_reader.m_depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        bool allowed() const { return m_reader.m_depth <= kMaxDepth; }

    private:
        Reader& m_reader;
    };
    static constexpr int kMaxDepth = 1024;

    const char* position() const { return m_p; }
    void rewind(const char* position) { m_p = position; }

    char peek()
    {
        skipSpace();
        return m_p < m_end ? *m_p : '\0';
    }

    bool consume(char c)
    {
        if (peek() != c)
            return false;
        ++m_p;
        return true;
    }

    // True, past the key and its colon, when the member at the cursor has exactly the name `key` (one
    // read before, so without quotes or backslashes); otherwise the cursor stays.
    bool consumeKnownKey(QByteArrayView key)
    {
        skipSpace();
        const qsizetype n = key.size();
        if (m_end - m_p < n + 2 || *m_p != '"' || m_p[n + 1] != '"' || !sameBytes(m_p + 1, key.data(), n))
            return false;
        const char* after = m_p + n + 2;
        if (after < m_end && *after == ':') {
            m_p = after + 1;
            return true;
        }
        m_p = after;
        if (consume(':'))
            return true;
        m_p = after - n - 2;
        return false;
    }

    // A member's name and its colon; false for a name whose bytes are not its text to Qt: one with
    // escapes, or one behind a byte-order mark, which Qt drops.
    bool readName(QByteArrayView& name)
    {
        bool escaped = false;
        return readString(name, escaped) && !escaped && !name.startsWith("\xEF\xBB\xBF") && consume(':');
    }

    // A string at the cursor: `raw` receives the bytes between the quotes, `escaped` whether any
    // escape sequence is among them, `ascii` (when asked) false when a byte beyond ASCII may be among
    // them. Escapes Qt would not take are refused.
    bool readString(QByteArrayView& raw, bool& escaped, bool* ascii = nullptr)
    {
        if (peek() != '"')
            return false;
        const char* start = ++m_p;
        escaped = false;
        quint64 high = 0;
        for (;;) {
            // Eight bytes at a time up to the next quote or backslash.
            while (m_end - m_p >= 8) {
                quint64 word;
                std::memcpy(&word, m_p, 8);
                high |= word;
                const quint64 special = (zeroBytes(word ^ 0x2222222222222222ULL) |
                                         zeroBytes(word ^ 0x5C5C5C5C5C5C5C5CULL));
                if (special) {
                    m_p += std::countr_zero(special) / 8;
                    break;
                }
                m_p += 8;
            }
            while (m_p < m_end && *m_p != '"' && *m_p != '\\')
                high |= quint8(*m_p++);
            if (m_p >= m_end)
                return false;
            if (*m_p == '"') {
                raw = QByteArrayView(start, m_p - start);
                ++m_p;
                if (ascii)
                    *ascii = !(high & 0x8080808080808080ULL);
                return true;
            }
            escaped = true;
            if (m_end - m_p < 2 || (m_p[1] & 0x80))
                return false;
            if (m_p[1] == 'u') {
                if (m_end - m_p < 6)
                    return false;
                for (int k = 2; k < 6; ++k)
                    if (hexDigit(m_p[k]) < 0)
                        return false;
                m_p += 6;
            } else {
                m_p += 2;
            }
        }
    }

    // A number in the strict JSON form: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber(Number& n)
    {
        skipSpace();
        const char* start = m_p;
        const char* p = m_p;
        const bool negative = p < m_end && *p == '-';
        p += negative;
        const char* digits = p;
        quint64 magnitude = 0; // meaningful up to 18 digits
        if (p < m_end && *p == '0') {
            ++p;
        } else {
            while (p < m_end && *p >= '0' && *p <= '9')
                magnitude = magnitude * 10 + quint64(*p++ - '0');
            if (p == digits)
                return false;
        }
        const qsizetype wholeDigits = p - digits;
        const char* dot = nullptr;
        bool exponent = false;
        if (p < m_end && *p == '.') {
            dot = p;
            if (!skipDigits(++p))
                return false;
        }
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            exponent = true;
            ++p;
            if (p < m_end && (*p == '+' || *p == '-'))
                ++p;
            if (!skipDigits(p))
                return false;
        }
        if (p < m_end && !isDelimiter(*p))
            return false;
        n = Number();
        n.literal = QByteArrayView(start, p - start);
        if (!dot && !exponent) {
            if (wholeDigits <= 18) {
                n.integer = true;
                n.i = negative ? -qint64(magnitude) : qint64(magnitude);
                m_p = p;
                return true;
            }
            const auto r = std::from_chars(start, p, n.i);
            if (r.ec == std::errc() && r.ptr == p) {
                n.integer = true;
                m_p = p;
                return true;
            }
        } else if (dot && !exponent) {
            n.plainLength = plainLength(start, dot, p);
            if (n.plainLength) {
                m_p = p;
                return true;
            }
        }
        // Beyond 64 bits an integer is a double to Qt as well.
        double d = 0;
        const auto r = std::from_chars(start, p, d);
        if (r.ec != std::errc() || r.ptr != p)
            return false;
        n.parsed = d;
        m_p = p;
        return true;
    }

    bool readWord(const char* word, qsizetype length)
    {
        skipSpace();
        if (m_end - m_p < length || QByteArrayView(m_p, length) != QByteArrayView(word, length))
            return false;
        if (m_p + length < m_end && !isDelimiter(m_p[length]))
            return false;
        m_p += length;
        return true;
    }

    // Steps over one value of any kind.
    bool skipValue()
    {
        const char c = peek();
        QByteArrayView raw;
        bool escaped = false;
        if (c == '"')
            return readString(raw, escaped);
        if (c != '{' && c != '[') {
            const char* start = m_p;
            while (m_p < m_end && !isDelimiter(*m_p))
                ++m_p;
            return m_p > start;
        }
        int depth = 0;
        while (m_p < m_end) {
            switch (*m_p) {
            case '"':
                if (!readString(raw, escaped))
                    return false;
                continue;
            case '{':
            case '[':
                ++depth;
                break;
            case '}':
            case ']':
                if (--depth == 0) {
                    ++m_p;
                    return true;
                }
                break;
            default:
                break;
            }
            ++m_p;
        }
        return false;
    }

private:
    // Compares short runs in a few loads instead of a call: keys are mostly under 16 bytes.
    static bool sameBytes(const char* a, const char* b, qsizetype n)
    {
        const auto load8 = [](const char* p) {
            quint64 v;
            std::memcpy(&v, p, 8);
            return v;
        };
        const auto load4 = [](const char* p) {
            quint32 v;
            std::memcpy(&v, p, 4);
            return v;
        };
        if (n >= 8) {
            for (qsizetype i = 0; i + 8 < n; i += 8)
                if (load8(a + i) != load8(b + i))
                    return false;
            return load8(a + n - 8) == load8(b + n - 8);
        }
        if (n >= 4)
            return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
        for (qsizetype i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    // The bytes of `word` that are zero, each marked by its top bit (the lowest mark is exact).
    static quint64 zeroBytes(quint64 word)
    {
        return (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
    }
    static bool isSpace(char c) { return quint8(c) <= ' ' && (c == ' ' || c == '\n' || c == '\r' || c == '\t'); }
    static bool isDelimiter(char c) { return c == ',' || c == '}' || c == ']' || isSpace(c); }
    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    // See Number::plainLength: 0 when the literal [start, end) with its point at `dot` is not such a one.
    static qsizetype plainLength(const char* start, const char* dot, const char* end)
    {
        while (end > dot + 1 && end[-1] == '0')
            --end;
        if (end == dot + 1)
            return 0; // a whole number
        const char* digits = start + (*start == '-');
        qsizetype significant = 0;
        if (dot - digits == 1 && *digits == '0') {
            const char* first = dot + 1;
            while (*first == '0')
                ++first;
            if (first - (dot + 1) > 2)
                return 0; // below 1e-3
            significant = end - first;
        } else {
            significant = (dot - digits) + (end - dot - 1);
        }
        return significant <= 15 ? end - start : 0;
    }
    bool skipDigits(const char*& p) const
    {
        const char* start = p;
        while (p < m_end && *p >= '0' && *p <= '9')
            ++p;
        return p > start;
    }
    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }

    friend QString decode(QByteArrayView raw, bool escaped, bool ascii);

    const char* m_p;
    const char* m_end;
    int m_depth = 0;
};

// UTF-8 into a text, a few steps a character for the common well-formed case (Qt's general decoder
// takes several times as long on Chinese texts); anything unusual is left to Qt's decoder.
inline QString utf8Text(QByteArrayView raw)
{
    if (raw.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(raw); // Qt drops the mark
    const auto* p = reinterpret_cast<const uchar*>(raw.data());
    const auto* const end = p + raw.size();
    // The text's length: one unit a character, two for those beyond the basic plane. No write below
    // goes past it, whatever the bytes.
    qsizetype continuations = 0;
    qsizetype fourByteLeads = 0;
    for (qsizetype k = 0; k < raw.size(); ++k) {
        continuations += (p[k] & 0xC0) == 0x80;
        fourByteLeads += p[k] >= 0xF0;
    }
    const qsizetype units = raw.size() - continuations + fourByteLeads;
    QString out(units, Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(out.data());
    const auto follows = [](uchar b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            *d++ = c;
            ++p;
            continue;
        }
        if (c >= 0xC2 && c < 0xE0 && end - p >= 2 && follows(p[1])) {
            *d++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if (c >= 0xE0 && c < 0xF0 && end - p >= 3 && follows(p[1]) && follows(p[2])) {
            const auto u = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (u >= 0x800 && (u < 0xD800 || u > 0xDFFF)) {
                *d++ = u;
                p += 3;
                continue;
            }
        }
        if (c >= 0xF0 && c < 0xF5 && end - p >= 4 && follows(p[1]) && follows(p[2]) && follows(p[3])) {
            const char32_t u = char32_t((c & 0x07) << 18) | char32_t((p[1] & 0x3F) << 12) |
                               char32_t((p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
            if (u >= 0x10000 && u <= 0x10FFFF) {
                *d++ = QChar::highSurrogate(u);
                *d++ = QChar::lowSurrogate(u);
                p += 4;
                continue;
            }
        }
        return QString::fromUtf8(raw);
    }
    return out;
}

// Qt drops a byte-order mark that begins a text without escapes, and keeps every other one; UTF-8
// decoding drops a leading one, so the runs between escapes give theirs back first.
inline void appendRun(QString& out, QByteArrayView run)
{
    while (run.startsWith("\xEF\xBB\xBF")) {
        out += QChar(u'\xFEFF');
        run = run.sliced(3);
    }
    out += QString::fromUtf8(run);
}

// The text of a string read by readString, with its escapes resolved the way Qt resolves them (an
// unknown escape stands for the character itself; \u gives one UTF-16 unit, paired or not).
inline QString decode(QByteArrayView raw, bool escaped, bool ascii = false)
{
    if (!escaped)
        return ascii ? QString::fromLatin1(raw) : utf8Text(raw);
    QString out;
    out.reserve(raw.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < raw.size();) {
        if (raw[i] != '\\') {
            ++i;
            continue;
        }
        if (i > run)
            appendRun(out, raw.sliced(run, i - run));
        const char e = raw[i + 1];
        if (e == 'u') {
            char16_t unit = 0;
            for (int k = 2; k < 6; ++k)
                unit = char16_t(unit * 16 + Reader::hexDigit(raw[i + k]));
            out += QChar(unit);
            i += 4;
        } else {
            static constexpr char named[] = {'b', '\b', 'f', '\f', 'n', '\n', 'r', '\r', 't', '\t'};
            char c = e; // an unknown escape stands for the character itself
            for (int k = 0; k < 10; k += 2)
                if (e == named[k])
                    c = named[k + 1];
            out += QLatin1Char(c);
        }
        i += 2;
        run = i;
    }
    if (run < raw.size())
        appendRun(out, raw.sliced(run));
    return out;
}

} // namespace jsontext
