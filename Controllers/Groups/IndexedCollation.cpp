/*
 * Maps a string's first character to one of 27 section indexes, 0 to 25 for the letters and 26 for
 * "#".
 */
#include "Controllers/Groups/IndexedCollation.h"

#include "Controllers/Utils/Text/pinyin.h"

const QStringList& IndexedCollation::sectionTitles()
{
    static const QStringList titles = [] {
        QStringList t;
        for (char c = 'A'; c <= 'Z'; ++c)
            t << QString(QLatin1Char(c));
        t << QStringLiteral("#");
        return t;
    }();
    return titles;
}

int IndexedCollation::sectionForString(const QString& string)
{
    if (string.isEmpty())
        return -1;
    const char16_t first = string.front().unicode();
    const int other = int(sectionTitles().size()) - 1;
    // Only values below 128 may be narrowed to char unchanged. "Bob" and "bob" both give 1, "9"
    // gives 26.
    if (first < 128) {
        const char c = char(first);
        if (c >= 'a' && c <= 'z')
            return c - 'a';
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        return other;
    }
    const char letter = pinyinFirstLetter(first);
    // A character without a usable pinyin letter falls through to "#"; a letter 'z' gives 25.
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    return other;
}
