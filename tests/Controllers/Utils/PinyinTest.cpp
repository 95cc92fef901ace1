/*
 * Pins down how names become sort keys and how those keys order and group a list. A character is
 * first mapped to a letter or to '#', ChineseString then builds a key for each name, and the
 * index, the grouped lists and the flat list all follow the order of those keys. The tests go
 * along the same path, from single characters to whole lists, and end with the filter that strips
 * special characters.
 */
#include "Controllers/Utils/Text/pinyin.h"
#include "Controllers/Utils/Text/ChineseString.h"

#include <gtest/gtest.h>

namespace {

TEST(Pinyin, FirstLettersOfTheTable)
{
    const QList<std::pair<QChar, char>> cases = { // fixed readings of characters with several
        { u'长', 'z' }, { u'重', 'z' }, { u'行', 'x' }, { u'单', 'd' }, { u'曾', 'c' }, { u'仇', 'c' }, { u'覃', 't' },
        // readings that begin with a toned vowel
        { u'阿', 'a' }, { u'爱', 'a' }, { u'饿', 'e' }, { u'欧', 'o' },
        // ends of the range and common surnames
        { QChar(0x4E00), 'y' }, { QChar(0x9FA5), 'y' }, { u'张', 'z' }, { u'李', 'l' }, { u'王', 'w' }, { u'陈', 'c' },
        // characters Unihan gives no Mandarin reading
        { u'兙', 's' }, { u'嗧', 'j' }, { u'瓱', 'h' },
        // outside the table
        { QChar(0x9FA6), '#' }, { QChar(0x4DFF), '#' }, { u'A', '#' }, { u'z', '#' }, { u'1', '#' }, { u'，', '#' },
        { QChar(0xD83D), '#' }, { QChar(0xDE00), '#' }
    };
    // The code unit is printed in hex because a failing character may not be readable in the
    // output.
    for (const auto& [c, letter] : cases)
        EXPECT_EQ(pinyinFirstLetter(c.unicode()), letter) << "U+" << std::hex << int(c.unicode());
}

TEST(Pinyin, EveryCharacterOfTheRangeHasALetterThatCanStartASyllable)
{
    // The loop ends because 0x9FA5 lies well below the largest char16_t value.
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const char letter = pinyinFirstLetter(c);
        // No pinyin syllable is spelled with i, u or v at its start, so one of these would mean a
        // wrong table entry.
        ASSERT_TRUE(letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v')
            << "U+" << std::hex << int(c) << " gives " << letter;
    }
}

TEST(Pinyin, SortKeys)
{
    // A list of one name makes at(0) that name's entry, whatever the sorting does.
    const auto keyOf = [](const QString& name) { return ChineseString::ReturnSortChineseArrar({ name }).at(0).pinYin; };
    EXPECT_EQ(keyOf(QStringLiteral("张三丰")), QString("ZSF"));
    EXPECT_EQ(keyOf(QStringLiteral("tom lee")), QString("Tom Lee"));
    EXPECT_EQ(keyOf(QStringLiteral("JOHN")), QString("John"));
    EXPECT_EQ(keyOf(QStringLiteral("123")), QString("###"));
    // One Chinese character switches the name to a letter per character, so the Latin a becomes
    // '#' here, while purely Latin names keep their letters and get capitalised words.
    EXPECT_EQ(keyOf(QStringLiteral("张a3")), QString("Z##"));
    EXPECT_EQ(keyOf(QStringLiteral(" \n")), QString(""));
}

TEST(Pinyin, NamesGroupUnderTheirIndexLetters)
{
    const QStringList names
        = { QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("Tom") };
    EXPECT_EQ(ChineseString::IndexArray(names), QStringList({ "L", "T", "W", "Z" }));
    EXPECT_EQ(
        ChineseString::LetterSortArray(names), QList<QStringList>({ { "李四" }, { "Tom" }, { "王五" }, { "张三" } }));
    EXPECT_EQ(ChineseString::SortArray(names), QStringList({ "李四", "Tom", "王五", "张三" }));
}

TEST(Pinyin, OrderWithinALetterFollowsTheWholeKey)
{
    // Keys AN and AL; ZS sorts before Zoe because capitals come before small letters.
    const QStringList names
        = { QStringLiteral("安妮"), QStringLiteral("zoe"), QStringLiteral("阿里"), QStringLiteral("张三") };
    EXPECT_EQ(ChineseString::IndexArray(names), QStringList({ "A", "Z" }));
    EXPECT_EQ(ChineseString::LetterSortArray(names), QList<QStringList>({ { "阿里", "安妮" }, { "张三", "zoe" } }));
}

TEST(Pinyin, NamesWithoutALetterComeFirstUnderHash)
{
    const QStringList names = { QStringLiteral("阿里"), QStringLiteral("  张三 \n"), QStringLiteral("123"),
        QStringLiteral("   "), QString() };
    // Names are trimmed before their key is built, so the padded 张三 lands under Z. Blank names
    // have an empty key, which sorts before "###" and shares the '#' group with it.
    EXPECT_EQ(ChineseString::IndexArray(names), QStringList({ "#", "A", "Z" }));
    EXPECT_EQ(ChineseString::LetterSortArray(names), QList<QStringList>({ { "", "", "123" }, { "阿里" }, { "张三" } }));

    const QList<ChineseString> sorted = ChineseString::ReturnSortChineseArrar(names);
    // Blank names are kept, so five names in give five entries out.
    ASSERT_EQ(sorted.size(), 5);
    EXPECT_EQ(sorted.back().string, QString("张三"));
    EXPECT_EQ(sorted.back().pinYin, QString("ZS"));
    EXPECT_TRUE(ChineseString::IndexArray({}).isEmpty());
    EXPECT_TRUE(ChineseString::LetterSortArray({}).isEmpty());
}

TEST(Pinyin, SpecialCharactersAreRemoved)
{
    EXPECT_EQ(ChineseString::RemoveSpecialCharacter(QStringLiteral("《张三》 (医生)——#1号 ￥€@a.b")),
        QString("张三医生1号ab"));
    EXPECT_EQ(ChineseString::RemoveSpecialCharacter(QStringLiteral("李四-王五")), QString("李四-王五"));
}

} // namespace
