/*
 * Holds the panel table that pairs emoji with text codes, and builds single emoji on request. Both
 * the list and the one-emoji methods pass a code point to Emoji::emojiWithCode(), which makes the
 * text, while Emoji::allEmoji() calls back into allEmoticons(), so the two classes depend on each
 * other. The one-emoji methods carry their own constants and do not read the table, so an edit to
 * one side does not reach the other.
 */
#include "Controllers/Utils/Media/EmojiEmoticons.h"

#include "Controllers/Utils/Media/Emoji.h"

// The row order is what allEmoticons() hands out, so moving a row moves its emoji in the panel: 35
// entries at 8 to a row give four full rows and a fifth of three. Each code opens with "[" and
// closes with "]" and has neither bracket inside, which is why no code can sit within a different
// one; a new code must keep that shape. The size is also stated in the header and in the reserve()
// below. With fewer than 35 initialisers the rest would be zero-filled, with a null code pointer.
const EmojiEmoticons::Pair EmojiEmoticons::kPanel[35] = {
    { 0x1F60A, u"[):]" },
    { 0x1F603, u"[:D]" },
    { 0x1F609, u"[;)]" },
    { 0x1F62E, u"[:-o]" },
    { 0x1F60B, u"[:p]" },
    { 0x1F60E, u"[(H)]" },
    { 0x1F621, u"[:@]" },
    { 0x1F616, u"[:s]" },
    { 0x1F633, u"[:$]" },
    { 0x1F61E, u"[:(]" },
    { 0x1F62D, u"[:'(]" },
    { 0x1F610, u"[:|]" },
    { 0x1F607, u"[(a)]" },
    { 0x1F62C, u"[8o|]" },
    { 0x1F606, u"[8-|]" },
    { 0x1F631, u"[+o(]" },
    { 0x1F385, u"[<o)]" },
    { 0x1F634, u"[|-)]" },
    { 0x1F615, u"[*-)]" },
    { 0x1F637, u"[:-#]" },
    { 0x1F62F, u"[:-*]" },
    { 0x1F60F, u"[^o)]" },
    { 0x1F611, u"[8-)]" },
    { 0x1F496, u"[(|)]" },
    { 0x1F494, u"[(u)]" },
    { 0x1F319, u"[(S)]" },
    { 0x1F31F, u"[(*)]" },
    { 0x1F31E, u"[(#)]" },
    { 0x1F308, u"[(R)]" },
    { 0x1F60D, u"[({)]" },
    { 0x1F61A, u"[(})]" },
    { 0x1F48B, u"[(k)]" },
    { 0x1F339, u"[(F)]" },
    { 0x1F342, u"[(W)]" },
    { 0x1F44D, u"[(D)]" },
};

// Only the code points are used here; the codes stay in the table. Entry i of the list belongs to
// kPanel[i], so an index into the list also finds the code.
QStringList EmojiEmoticons::allEmoticons()
{
    QStringList list;
    // Saves regrowing while the loop appends; the length of the list comes from the loop, not from
    // this number.
    list.reserve(35);
    // An entry outside the range emojiWithCode() accepts would add "" instead of being skipped, so
    // the indexes would stay in step with the table.
    for (const Pair& pair : kPanel)
        list << Emoji::emojiWithCode(pair.codePoint);
    return list;
}

// 0x1F600 lies above 0xFFFF, so the QString holds two UTF-16 units, 0xD83D and 0xDE00, and its
// size() is 2, not 1. The same holds for the other emoji made here: cutting the text between the
// two units breaks the character.
QString EmojiEmoticons::grinningFace()
{
    return Emoji::emojiWithCode(0x1F600);
}

QString EmojiEmoticons::grinningFaceWithSmilingEyes()
{
    return Emoji::emojiWithCode(0x1F601);
}

QString EmojiEmoticons::faceWithTearsOfJoy()
{
    return Emoji::emojiWithCode(0x1F602);
}

// Has the code point of the "[:D]" row, so this text equals the second entry of allEmoticons().
QString EmojiEmoticons::smilingFaceWithOpenMouth()
{
    return Emoji::emojiWithCode(0x1F603);
}

QString EmojiEmoticons::smilingFaceWithOpenMouthAndSmilingEyes()
{
    return Emoji::emojiWithCode(0x1F604);
}

QString EmojiEmoticons::smilingFaceWithOpenMouthAndColdSweat()
{
    return Emoji::emojiWithCode(0x1F605);
}

QString EmojiEmoticons::smilingFaceWithOpenMouthAndTightlyClosedEyes()
{
    return Emoji::emojiWithCode(0x1F606);
}

QString EmojiEmoticons::smilingFaceWithHalo()
{
    return Emoji::emojiWithCode(0x1F607);
}

QString EmojiEmoticons::smilingFaceWithHorns()
{
    return Emoji::emojiWithCode(0x1F608);
}

QString EmojiEmoticons::winkingFace()
{
    return Emoji::emojiWithCode(0x1F609);
}

QString EmojiEmoticons::smilingFaceWithSmilingEyes()
{
    return Emoji::emojiWithCode(0x1F60A);
}

// The panel code "[:p]" is paired with this face, not with faceWithStuckOutTongue().
QString EmojiEmoticons::faceSavouringDeliciousFood()
{
    return Emoji::emojiWithCode(0x1F60B);
}

QString EmojiEmoticons::relievedFace()
{
    return Emoji::emojiWithCode(0x1F60C);
}

QString EmojiEmoticons::smilingFaceWithHeartShapedEyes()
{
    return Emoji::emojiWithCode(0x1F60D);
}

QString EmojiEmoticons::smilingFaceWithSunglasses()
{
    return Emoji::emojiWithCode(0x1F60E);
}

QString EmojiEmoticons::smirkingFace()
{
    return Emoji::emojiWithCode(0x1F60F);
}

QString EmojiEmoticons::neutralFace()
{
    return Emoji::emojiWithCode(0x1F610);
}

QString EmojiEmoticons::expressionlessFace()
{
    return Emoji::emojiWithCode(0x1F611);
}

QString EmojiEmoticons::unamusedFace()
{
    return Emoji::emojiWithCode(0x1F612);
}

QString EmojiEmoticons::faceWithColdSweat()
{
    return Emoji::emojiWithCode(0x1F613);
}

QString EmojiEmoticons::pensiveFace()
{
    return Emoji::emojiWithCode(0x1F614);
}

QString EmojiEmoticons::confusedFace()
{
    return Emoji::emojiWithCode(0x1F615);
}

// The panel code "[:s]" is paired with this face, while confusedFace() has "[*-)]".
QString EmojiEmoticons::confoundedFace()
{
    return Emoji::emojiWithCode(0x1F616);
}

QString EmojiEmoticons::kissingFace()
{
    return Emoji::emojiWithCode(0x1F617);
}

QString EmojiEmoticons::faceThrowingAKiss()
{
    return Emoji::emojiWithCode(0x1F618);
}

QString EmojiEmoticons::kissingFaceWithSmilingEyes()
{
    return Emoji::emojiWithCode(0x1F619);
}

// Its panel code "[(})]" differs only in the brace from "[({)]", which is paired with 0x1F60D.
QString EmojiEmoticons::kissingFaceWithClosedEyes()
{
    return Emoji::emojiWithCode(0x1F61A);
}

// 0x1F61B has no row in kPanel, so the table gives this emoji no code.
QString EmojiEmoticons::faceWithStuckOutTongue()
{
    return Emoji::emojiWithCode(0x1F61B);
}

QString EmojiEmoticons::faceWithStuckOutTongueAndWinkingEye()
{
    return Emoji::emojiWithCode(0x1F61C);
}

QString EmojiEmoticons::faceWithStuckOutTongueAndTightlyClosedEyes()
{
    return Emoji::emojiWithCode(0x1F61D);
}

QString EmojiEmoticons::disappointedFace()
{
    return Emoji::emojiWithCode(0x1F61E);
}

QString EmojiEmoticons::worriedFace()
{
    return Emoji::emojiWithCode(0x1F61F);
}

// Has no row in kPanel; "[:@]" goes with 0x1F621, the code point of poutingFace().
QString EmojiEmoticons::angryFace()
{
    return Emoji::emojiWithCode(0x1F620);
}

QString EmojiEmoticons::poutingFace()
{
    return Emoji::emojiWithCode(0x1F621);
}

// Has no row in kPanel; "[:'(]" goes with 0x1F62D, the code point of loudlyCryingFace().
QString EmojiEmoticons::cryingFace()
{
    return Emoji::emojiWithCode(0x1F622);
}

QString EmojiEmoticons::perseveringFace()
{
    return Emoji::emojiWithCode(0x1F623);
}

QString EmojiEmoticons::faceWithLookOfTriumph()
{
    return Emoji::emojiWithCode(0x1F624);
}

QString EmojiEmoticons::disappointedButRelievedFace()
{
    return Emoji::emojiWithCode(0x1F625);
}

QString EmojiEmoticons::frowningFaceWithOpenMouth()
{
    return Emoji::emojiWithCode(0x1F626);
}

QString EmojiEmoticons::anguishedFace()
{
    return Emoji::emojiWithCode(0x1F627);
}

QString EmojiEmoticons::fearfulFace()
{
    return Emoji::emojiWithCode(0x1F628);
}

QString EmojiEmoticons::wearyFace()
{
    return Emoji::emojiWithCode(0x1F629);
}

// Has no row in kPanel; "[|-)]" goes with 0x1F634, the code point of sleepingFace().
QString EmojiEmoticons::sleepyFace()
{
    return Emoji::emojiWithCode(0x1F62A);
}

QString EmojiEmoticons::tiredFace()
{
    return Emoji::emojiWithCode(0x1F62B);
}

QString EmojiEmoticons::grimacingFace()
{
    return Emoji::emojiWithCode(0x1F62C);
}

QString EmojiEmoticons::loudlyCryingFace()
{
    return Emoji::emojiWithCode(0x1F62D);
}

QString EmojiEmoticons::faceWithOpenMouth()
{
    return Emoji::emojiWithCode(0x1F62E);
}

// The panel code "[:-*]" is paired with this code point, not with one of the kissing faces.
QString EmojiEmoticons::hushedFace()
{
    return Emoji::emojiWithCode(0x1F62F);
}

QString EmojiEmoticons::faceWithOpenMouthAndColdSweat()
{
    return Emoji::emojiWithCode(0x1F630);
}

QString EmojiEmoticons::faceScreamingInFear()
{
    return Emoji::emojiWithCode(0x1F631);
}

QString EmojiEmoticons::astonishedFace()
{
    return Emoji::emojiWithCode(0x1F632);
}

QString EmojiEmoticons::flushedFace()
{
    return Emoji::emojiWithCode(0x1F633);
}

QString EmojiEmoticons::sleepingFace()
{
    return Emoji::emojiWithCode(0x1F634);
}

QString EmojiEmoticons::dizzyFace()
{
    return Emoji::emojiWithCode(0x1F635);
}

QString EmojiEmoticons::faceWithoutMouth()
{
    return Emoji::emojiWithCode(0x1F636);
}

QString EmojiEmoticons::faceWithMedicalMask()
{
    return Emoji::emojiWithCode(0x1F637);
}

// From here down to the last method no code point has a row in kPanel.
QString EmojiEmoticons::grinningCatFaceWithSmilingEyes()
{
    return Emoji::emojiWithCode(0x1F638);
}

QString EmojiEmoticons::catFaceWithTearsOfJoy()
{
    return Emoji::emojiWithCode(0x1F639);
}

QString EmojiEmoticons::smilingCatFaceWithOpenMouth()
{
    return Emoji::emojiWithCode(0x1F63A);
}

QString EmojiEmoticons::smilingCatFaceWithHeartShapedEyes()
{
    return Emoji::emojiWithCode(0x1F63B);
}

QString EmojiEmoticons::catFaceWithWrySmile()
{
    return Emoji::emojiWithCode(0x1F63C);
}

QString EmojiEmoticons::kissingCatFaceWithClosedEyes()
{
    return Emoji::emojiWithCode(0x1F63D);
}

QString EmojiEmoticons::poutingCatFace()
{
    return Emoji::emojiWithCode(0x1F63E);
}

QString EmojiEmoticons::cryingCatFace()
{
    return Emoji::emojiWithCode(0x1F63F);
}

QString EmojiEmoticons::wearyCatFace()
{
    return Emoji::emojiWithCode(0x1F640);
}

// The constants jump from 0x1F640 to 0x1F645 here, so they can't be derived by counting methods.
QString EmojiEmoticons::faceWithNoGoodGesture()
{
    return Emoji::emojiWithCode(0x1F645);
}

QString EmojiEmoticons::faceWithOkGesture()
{
    return Emoji::emojiWithCode(0x1F646);
}

QString EmojiEmoticons::personBowingDeeply()
{
    return Emoji::emojiWithCode(0x1F647);
}

QString EmojiEmoticons::seeNoEvilMonkey()
{
    return Emoji::emojiWithCode(0x1F648);
}

QString EmojiEmoticons::hearNoEvilMonkey()
{
    return Emoji::emojiWithCode(0x1F649);
}

QString EmojiEmoticons::speakNoEvilMonkey()
{
    return Emoji::emojiWithCode(0x1F64A);
}

QString EmojiEmoticons::happyPersonRaisingOneHand()
{
    return Emoji::emojiWithCode(0x1F64B);
}

QString EmojiEmoticons::personRaisingBothHandsInCelebration()
{
    return Emoji::emojiWithCode(0x1F64C);
}

QString EmojiEmoticons::personFrowning()
{
    return Emoji::emojiWithCode(0x1F64D);
}

QString EmojiEmoticons::personWithPoutingFace()
{
    return Emoji::emojiWithCode(0x1F64E);
}

QString EmojiEmoticons::personWithFoldedHands()
{
    return Emoji::emojiWithCode(0x1F64F);
}
