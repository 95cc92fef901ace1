#pragma once

#include <QString>
#include <QVariant>

// Chat texts carry the panel's emoji on the wire as bracketed codes ("[):]") and show them as emoji.
// Both directions replace literally (UTF-16 units as they are), one pass over the 35 pairs.
class ConvertToCommonEmoticonsHelper final {
public:
    ConvertToCommonEmoticonsHelper() = delete;

    // Every panel emoji replaced by its code: what a text message sends.
    static QString convertToCommonEmoticons(const QString& text);
    // Every code replaced by its emoji: what a received or stored text shows. "" for a value that
    // is not a text, or an empty one.
    static QString convertToSystemEmoticons(const QVariant& value);
};
