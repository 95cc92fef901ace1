#pragma once

#include <QString>
#include <optional>

// Chinese text as toneless capital pinyin, for sorting and indexing names: a whole text spelt by its
// GB 2312 characters' syllables (ASCII kept, lower case raised), and the index letter a text is filed
// under by its first character.
class ChineseToPinyin final {
public:
    ChineseToPinyin() = delete;

    // None for an empty text. Characters outside GB 2312's hanzi and symbols give nothing.
    static std::optional<QString> pinyinFromChineseString(const QString& string);
    // 'A' to 'Z', or '#'.
    static char sortSectionTitle(const QString& string);

    // The syllable of a GB 2312 position code (row * 100 + cell); empty where there is none.
    static QString syllableOfPositionCode(int code);
};
