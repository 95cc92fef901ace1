#include "Controllers/Utils/Media/ConvertToCommonEmoticonsHelper.h"

#include "Controllers/Utils/Media/Emoji.h"
#include "Controllers/Utils/Media/EmojiEmoticons.h"

#include <QList>
#include <utility>

namespace convert_emoticons_detail {

// The panel's codes and their emoji as texts, made once: the conversions run for every row of a list.
const QList<std::pair<QString, QString>>& codesAndEmoji()
{
    static const QList<std::pair<QString, QString>> pairs = [] {
        QList<std::pair<QString, QString>> made;
        for (const EmojiEmoticons::Pair& pair : EmojiEmoticons::kPanel)
            made.append({ QString::fromUtf16(pair.code), Emoji::emojiWithCode(pair.codePoint) });
        return made;
    }();
    return pairs;
}

} // namespace convert_emoticons_detail

QString ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(const QString& text)
{
    QString out = text;
    for (const auto& [code, emoji] : convert_emoticons_detail::codesAndEmoji())
        out.replace(emoji, code);
    return out;
}

QString ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return QStringLiteral("");
    QString out = value.toString();
    if (out.isEmpty())
        return QStringLiteral("");
    // Every code opens with "[": a text without one has nothing to convert.
    if (!out.contains(u'['))
        return out;
    for (const auto& [code, emoji] : convert_emoticons_detail::codesAndEmoji())
        out.replace(code, emoji);
    return out;
}
