/*
 * Swaps emoji for their text codes and back, running over the same table in both directions, one
 * whole-text replacement per pair.
 */
#include "Controllers/Utils/ConvertToCommonEmoticonsHelper.h"

#include "Controllers/Utils/Emoji.h"
#include "Controllers/Utils/EmojiEmoticons.h"

QString ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(const QString& text)
{
    QString out = text;
    for (const EmojiEmoticons::Pair& pair : EmojiEmoticons::kPanel)
        out.replace(Emoji::emojiWithCode(pair.codePoint), QString::fromUtf16(pair.code));
    return out;
}

QString ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(const QVariant& value)
{
    // The type must be exactly QString: a number gives an empty text, though QVariant could
    // convert it.
    if (value.typeId() != QMetaType::QString)
        return QStringLiteral("");
    QString out = value.toString();
    if (out.isEmpty())
        return QStringLiteral("");
    for (const EmojiEmoticons::Pair& pair : EmojiEmoticons::kPanel)
        out.replace(QString::fromUtf16(pair.code), Emoji::emojiWithCode(pair.codePoint));
    return out;
}
