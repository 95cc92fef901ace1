#pragma once

#include <QString>
#include <QStringList>

// The emoji the chat knows, in the order of the face panel (8 to a row), and one answer per emoji of
// the Unicode block Emoticons (U+1F600 to U+1F64F, without U+1F641 to U+1F644), named after it.
class EmojiEmoticons final {
public:
    EmojiEmoticons() = delete;

    // The 35 emoji that travel as codes ("[):]"), in panel order.
    static QStringList allEmoticons();

    // Each of the 35 with its code on the wire, in the same order. No code is part of another, so
    // the order of replacing never changes a conversion.
    struct Pair {
        char32_t codePoint;
        const char16_t* code;
    };
    static const Pair kPanel[35];

    static QString grinningFace();
    static QString grinningFaceWithSmilingEyes();
    static QString faceWithTearsOfJoy();
    static QString smilingFaceWithOpenMouth();
    static QString smilingFaceWithOpenMouthAndSmilingEyes();
    static QString smilingFaceWithOpenMouthAndColdSweat();
    static QString smilingFaceWithOpenMouthAndTightlyClosedEyes();
    static QString smilingFaceWithHalo();
    static QString smilingFaceWithHorns();
    static QString winkingFace();
    static QString smilingFaceWithSmilingEyes();
    static QString faceSavouringDeliciousFood();
    static QString relievedFace();
    static QString smilingFaceWithHeartShapedEyes();
    static QString smilingFaceWithSunglasses();
    static QString smirkingFace();
    static QString neutralFace();
    static QString expressionlessFace();
    static QString unamusedFace();
    static QString faceWithColdSweat();
    static QString pensiveFace();
    static QString confusedFace();
    static QString confoundedFace();
    static QString kissingFace();
    static QString faceThrowingAKiss();
    static QString kissingFaceWithSmilingEyes();
    static QString kissingFaceWithClosedEyes();
    static QString faceWithStuckOutTongue();
    static QString faceWithStuckOutTongueAndWinkingEye();
    static QString faceWithStuckOutTongueAndTightlyClosedEyes();
    static QString disappointedFace();
    static QString worriedFace();
    static QString angryFace();
    static QString poutingFace();
    static QString cryingFace();
    static QString perseveringFace();
    static QString faceWithLookOfTriumph();
    static QString disappointedButRelievedFace();
    static QString frowningFaceWithOpenMouth();
    static QString anguishedFace();
    static QString fearfulFace();
    static QString wearyFace();
    static QString sleepyFace();
    static QString tiredFace();
    static QString grimacingFace();
    static QString loudlyCryingFace();
    static QString faceWithOpenMouth();
    static QString hushedFace();
    static QString faceWithOpenMouthAndColdSweat();
    static QString faceScreamingInFear();
    static QString astonishedFace();
    static QString flushedFace();
    static QString sleepingFace();
    static QString dizzyFace();
    static QString faceWithoutMouth();
    static QString faceWithMedicalMask();
    static QString grinningCatFaceWithSmilingEyes();
    static QString catFaceWithTearsOfJoy();
    static QString smilingCatFaceWithOpenMouth();
    static QString smilingCatFaceWithHeartShapedEyes();
    static QString catFaceWithWrySmile();
    static QString kissingCatFaceWithClosedEyes();
    static QString poutingCatFace();
    static QString cryingCatFace();
    static QString wearyCatFace();
    static QString faceWithNoGoodGesture();
    static QString faceWithOkGesture();
    static QString personBowingDeeply();
    static QString seeNoEvilMonkey();
    static QString hearNoEvilMonkey();
    static QString speakNoEvilMonkey();
    static QString happyPersonRaisingOneHand();
    static QString personRaisingBothHandsInCelebration();
    static QString personFrowning();
    static QString personWithPoutingFace();
    static QString personWithFoldedHands();
};
