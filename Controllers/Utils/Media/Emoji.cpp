/*
 * Makes the text of one code point after a range check, and passes on the panel's list.
 */
#include "Controllers/Utils/Media/Emoji.h"

#include "Controllers/Utils/Media/EmojiEmoticons.h"

QString Emoji::emojiWithCode(char32_t codePoint)
{
    if (codePoint < 0x10000 || codePoint > 0x3FFFF)
        return QStringLiteral("");
    return QString::fromUcs4(&codePoint, 1);
}

QStringList Emoji::allEmoji()
{
    return EmojiEmoticons::allEmoticons();
}
