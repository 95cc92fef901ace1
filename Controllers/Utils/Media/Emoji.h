#pragma once

#include <QString>
#include <QStringList>

// The emoji of the face panel.
class Emoji final {
public:
    Emoji() = delete;

    // The one-character text of a code point from U+10000 to U+3FFFF, the only ones the chat uses;
    // "" for any other value, which the phone's four-byte recipe would turn into a broken text.
    static QString emojiWithCode(char32_t codePoint);
    // A new list of EmojiEmoticons::allEmoticons().
    static QStringList allEmoji();
};
