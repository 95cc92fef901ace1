/*
 * Fixes how Chinese text becomes upper-case pinyin and a section letter. One test converts whole
 * strings, one looks syllables up by position code, and one checks section letters, first for
 * sample texts and then for each character in a whole Unicode range.
 */
#include "Controllers/Friends/ChineseToPinyin.h"

#include <gtest/gtest.h>

namespace {

TEST(ChineseToPinyin, SpellsTextsBySyllable)
{
    // Lower-case letters come out 32 lower, and so do the signs around them: { (0x7B) becomes [
    // (0x5B) and ` (0x60) becomes @ (0x40).
    const struct {
        const char* text;
        const char* pinyin;
    } cases[] = {
        { "中国", "ZHONGGUO" },
        { "王医生abc", "WANGYISHENGABC" },
        { "Abc中", "ABCZHONG" },
        { "a1", "A1" },
        { "x{y}", "X[Y]" },
        { "`~", "@^" },
        { "AZ09 !?_", "AZ09 !?_" },
        { "，", "" },
        // Outside GB 2312 a lead byte below 0xA1 is skipped alone and the byte after it read afresh: GBK's 丂
        // is 81 40, the emoji the four bytes 94 39 FC 36.
        { "丂", "@" },
        { "😀王", "96WANG" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QString> pinyin = ChineseToPinyin::pinyinFromChineseString(QString::fromUtf8(c.text));
        ASSERT_TRUE(pinyin.has_value());
        EXPECT_EQ(*pinyin, QString::fromUtf8(c.pinyin));
    }
    // A null text gives no value at all, unlike the full-width comma above, which gives a value
    // that is empty.
    EXPECT_FALSE(ChineseToPinyin::pinyinFromChineseString(QString()).has_value());
}

TEST(ChineseToPinyin, TheSyllableTableHoldsItsTellingRows)
{
    // A position code is the GB 2312 row times 100 plus the cell: 啊 stands in row 16, cell 1,
    // hence 1601.
    const struct {
        int first;
        int last;
        const char* characters;
        const char* syllable;
    } rows[] = {
        { 1601, 1602, "啊阿", "A" },
        { 1603, 1615, "埃隘", "AI" },
        { 1637, 1654, "芭爸", "BA" },
        { 5582, 5589, "昨座", "ZUO" },
        { 5601, 5601, "亍", "CHU" },
        { 5603, 5603, "兀", "WU" },
        { 5604, 5604, "丐", "GAI" },
        { 6328, 6328, "呒", "M" },
        { 6437, 6437, "嗯", "N" },
        { 8794, 8794, "齄", "ZHA" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.syllable);
        for (int code = row.first; code <= row.last; ++code)
            EXPECT_EQ(ChineseToPinyin::syllableOfPositionCode(code), QString::fromUtf8(row.syllable)) << code;
        for (const QChar c : QString::fromUtf8(row.characters))
            EXPECT_EQ(ChineseToPinyin::pinyinFromChineseString(QString(c)), QString::fromUtf8(row.syllable));
    }
    // The runs just outside the first rows, and the symbols below the hanzi.
    EXPECT_NE(ChineseToPinyin::syllableOfPositionCode(1616), "AI");
    EXPECT_NE(ChineseToPinyin::syllableOfPositionCode(1636), "BA");
    // Codes without a syllable give an empty text: 1600 lies just before the first hanzi, 5590
    // just after ZUO ends at 5589, and 8795 just after 8794.
    for (const int code : { 0, 101, 1600, 5590, 8795, 9999 })
        EXPECT_EQ(ChineseToPinyin::syllableOfPositionCode(code), "") << code;
}

TEST(ChineseToPinyin, SectionTitles)
{
    const struct {
        QString text;
        char title;
    } cases[] = {
        { QStringLiteral("王医生"), 'W' },
        { QStringLiteral("abc"), 'A' },
        { QStringLiteral("Zoe"), 'Z' },
        { QStringLiteral("1abc"), '#' },
        { QStringLiteral("😀abc"), '#' },
        { QString(QChar(0x9FA6)) + QStringLiteral("a"), '#' },
        { QString(QChar(0x4E00)), 'Y' },
        { QString(), '#' },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The first character alone decides, so 😀abc gives # although letters follow.
        EXPECT_EQ(ChineseToPinyin::sortSectionTitle(c.text), c.title);
    }
    // No pinyin syllable starts with I, U or V, so one of these would mean a wrong lookup. The
    // range ends at 0x9FA5; 0x9FA6 already gave # above.
    for (char16_t u = 0x4E00; u <= 0x9FA5; ++u) {
        const char title = ChineseToPinyin::sortSectionTitle(QString(QChar(u)));
        ASSERT_TRUE(title >= 'A' && title <= 'Z' && title != 'I' && title != 'U' && title != 'V') << int(u);
    }
}

} // namespace
