/*
 * Checks the translation between emoji and bracketed text codes in both directions, along with the
 * lookup of emoji by code point. Both directions rest on one table of pairs, so the tests go
 * through it entry by entry and then in one long string. Input that is no known emoji, code or
 * text must come back unchanged or as an empty string, depending on the function.
 */
#include "Controllers/Utils/Media/Emoji.h"
#include "Controllers/Utils/Media/ConvertToCommonEmoticonsHelper.h"
#include "Controllers/Utils/Media/EmojiEmoticons.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using Helper = ConvertToCommonEmoticonsHelper;

TEST(Emoji, TextsGoOutAsCodesAndComeBackAsEmoji)
{
    EXPECT_EQ(Helper::convertToCommonEmoticons(u("Nice😊👍")), u("Nice[):][(D)]"));
    EXPECT_EQ(Helper::convertToSystemEmoticons(u("Nice[):][(D)]")), u("Nice😊👍"));
    EXPECT_EQ(Helper::convertToSystemEmoticons(u("[:(][:'(]")), u("😞😭"));
    // Neither a panel emoji nor a code: unchanged both ways.
    for (const char* text : { "😀", "[:x]", "你好 [8o| 8o|]" }) {
        // The last sample has brackets and parts of a code in it, but no complete one, so a
        // partial match must not change anything.
        EXPECT_EQ(Helper::convertToCommonEmoticons(u(text)), u(text)) << text;
        EXPECT_EQ(Helper::convertToSystemEmoticons(u(text)), u(text)) << text;
    }
}

TEST(Emoji, EveryPairRoundTripsInPanelOrder)
{
    const QStringList panel = Emoji::allEmoji();
    // Stops the test on a wrong size, since at() below must not go past the end.
    ASSERT_EQ(panel.size(), 35);
    EXPECT_EQ(panel.first(), u("😊"));
    EXPECT_EQ(panel.at(16), u("🎅"));
    EXPECT_EQ(panel.last(), u("👍"));
    QString allEmoji;
    QString allCodes;
    for (int i = 0; i < 35; ++i) {
        const QString code = QString::fromUtf16(EmojiEmoticons::kPanel[i].code);
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(panel.at(i).size(), 2); // one code point outside the BMP
        EXPECT_EQ(Helper::convertToCommonEmoticons(panel.at(i)), code);
        EXPECT_EQ(Helper::convertToSystemEmoticons(code), panel.at(i));
        allEmoji += panel.at(i) + u' ';
        allCodes += code + u' ';
    }
    // Converts the whole panel in one call, which shows that a replacement does not disturb its
    // neighbours.
    EXPECT_EQ(Helper::convertToCommonEmoticons(allEmoji), allCodes);
    EXPECT_EQ(Helper::convertToSystemEmoticons(allCodes), allEmoji);
}

TEST(Emoji, CodePointsAndWhatIsNoText)
{
    EXPECT_EQ(Emoji::emojiWithCode(128077), u("👍"));
    // The accepted range runs from 0x10000 to 0x3FFFF, both included; the values just outside it
    // give an empty string.
    EXPECT_EQ(Emoji::emojiWithCode(0x10000), QString::fromUcs4(U"\U00010000", 1));
    EXPECT_EQ(Emoji::emojiWithCode(0x3FFFF), QString::fromUcs4(U"\U0003FFFF", 1));
    for (char32_t outside : { char32_t(0), char32_t(0x41), char32_t(0xFFFF), char32_t(0x40000), char32_t(0x110000) })
        EXPECT_EQ(Emoji::emojiWithCode(outside), u("")) << quint32(outside);

    // Only a string is converted. A number, a list or an object gives an empty string, even when
    // the list contains a valid code.
    for (const QVariant& value : { QVariant(), QVariant(42), QVariant(true), QVariant(QStringLiteral("")),
             QVariant(QStringList { QStringLiteral("[):]") }), QVariant(QJsonObject()) })
        EXPECT_EQ(Helper::convertToSystemEmoticons(value), u("")) << (value.isValid() ? value.typeName() : "invalid");
}

TEST(Emoji, NamedEmoticonsFollowTheBlockAroundItsGap)
{
    EXPECT_EQ(EmojiEmoticons::grinningFace(), u("😀"));
    EXPECT_EQ(EmojiEmoticons::faceSavouringDeliciousFood(), u("😋"));
    EXPECT_EQ(EmojiEmoticons::faceWithMedicalMask(), u("😷"));
    // The faces run up to 0x1F640 and the gestures go on at 0x1F645. Checking both sides catches
    // names that are numbered straight through the gap.
    EXPECT_EQ(EmojiEmoticons::wearyCatFace(), Emoji::emojiWithCode(0x1F640));
    EXPECT_EQ(EmojiEmoticons::faceWithNoGoodGesture(), Emoji::emojiWithCode(0x1F645));
    EXPECT_EQ(EmojiEmoticons::personWithFoldedHands(), u("🙏"));
}

} // namespace
