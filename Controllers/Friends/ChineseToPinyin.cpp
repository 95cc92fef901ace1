/*
 * Turns Chinese names into capital pinyin for sorting and picks the index letter to file them
 * under. Whole texts are encoded as GB 18030 bytes, whose two-byte characters become position
 * codes looked up in a table loaded once from a resource. The index letter takes another path: it
 * looks only at the first UTF-16 unit and asks pinyinFirstLetter.
 */
#include "Controllers/Friends/ChineseToPinyin.h"

#include "Controllers/Utils/Text/pinyin.h"
#include "Platform/Gb18030.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <vector>

namespace {

// Row 16 cell 1 to row 87 cell 94, written as row * 100 + cell; codes outside have no table entry.
constexpr int kFirstCode = 1601;
constexpr int kLastCode = 8794;

// The generated table (tools/pinyin): level-1 runs "first last SYLLABLE" and level-2 codes
// "code SYLLABLE", read once into one syllable per position code.
const std::vector<QString>& syllables()
{
    static const std::vector<QString> table = [] {
        std::vector<QString> out(kLastCode + 1);
        QFile file(QStringLiteral(":/pinyin/gb2312_syllables.txt"));
        // The table already has its full size, so lookups after a failed open stay in bounds and
        // give empty syllables.
        if (!file.open(QIODevice::ReadOnly))
            return out;
        QHash<QString, QString> shared; // one string per syllable
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList parts = line.split(u' ');
            const int first = parts.value(0).toInt();
            // A line "1601 1603 X" fills three entries; a line "1601 X" has two parts and fills
            // one.
            const int last = parts.size() == 3 ? parts[1].toInt() : first;
            const QString syllable = shared.value(parts.last(), parts.last());
            shared.insert(syllable, syllable);
            // The clamp keeps a line with codes out of range from writing outside the vector.
            for (int code = std::max(first, kFirstCode); code <= std::min(last, kLastCode); ++code)
                out[size_t(code)] = syllable;
        }
        return out;
    }();
    return table;
}

} // namespace

QString ChineseToPinyin::syllableOfPositionCode(int code)
{
    if (code < kFirstCode || code > kLastCode)
        return {};
    return syllables()[size_t(code)];
}

std::optional<QString> ChineseToPinyin::pinyinFromChineseString(const QString& string)
{
    if (string.isEmpty())
        return std::nullopt;
    const QByteArray bytes = platform::encodeGb18030(string);
    QString result;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            // Letters above 95 drop by 32: 'b' is 98 and becomes 66, 'B'.
            result += QLatin1Char(char(b > 95 ? b - 32 : b));
            ++i;
        } else if (b >= 0xA1 && i + 1 < n && static_cast<unsigned char>(bytes[i + 1]) >= 0xA1) {
            // The same as (b - 160) * 100 + (second - 160). For the bytes B0 A1 that is 17600 +
            // 161 - 16160 = 1601.
            const int code = b * 100 + static_cast<unsigned char>(bytes[i + 1]) - 16160;
            result += syllableOfPositionCode(code);
            i += 2;
        } else {
            ++i;
        }
    }
    return result;
}

char ChineseToPinyin::sortSectionTitle(const QString& string)
{
    if (string.isEmpty())
        return '#';
    const char16_t u = string.front().unicode();
    // A character beyond the basic plane starts with a surrogate, which falls in neither range and
    // is filed under '#'.
    char letter = '#';
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        letter = char(u);
    else if (u >= 0x4E00 && u <= 0x9FA5)
        letter = pinyinFirstLetter(u);
    else
        return '#';
    return letter > 95 ? char(letter - 32) : letter;
}
