/*
 * Sorts names by a Latin key and splits them into lettered sections. Every list method goes
 * through ReturnSortChineseArrar, which trims the names and builds their keys. IndexArray and
 * LetterSortArray both walk that one order, so for the same input, title i belongs to group i.
 */
#include "Controllers/Utils/Text/ChineseString.h"

#include "Controllers/Utils/Text/pinyin.h"

#include <algorithm>

namespace {

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Each word (run between spaces, tabs and line breaks) upper case first, lower case after.
QString capitalised(const QString& text)
{
    // Evens out case so that it does not affect the order: "mary ANN" and "Mary Ann" both give
    // "Mary Ann".
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            out += c;
            wordStart = true;
        } else {
            out += wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        }
    }
    return out;
}

QString sortKey(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("");
    // The first character alone decides the kind of key. After a Latin letter the whole name is
    // kept, other scripts included; otherwise every character becomes one letter.
    if (isAsciiLetter(name.front()))
        return capitalised(name);
    QString key;
    key.reserve(name.size());
    for (const QChar c : name)
        key += QChar(QLatin1Char(pinyinFirstLetter(c.unicode()))).toUpper();
    return key;
}

} // namespace

// A name that is empty after trimming has no key letter; it joins the names filed under '#', which
// sort right after it.
QChar ChineseString::indexLetter() const
{
    return pinYin.isEmpty() ? QLatin1Char('#') : pinYin.front();
}

QList<ChineseString> ChineseString::ReturnSortChineseArrar(const QStringList& names)
{
    QList<ChineseString> entries;
    entries.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        ChineseString entry;
        // Recorded before sorting, so it still points into the caller's list afterwards.
        entry.index = i;
        entry.string = names[i].trimmed();
        entry.pinYin = sortKey(entry.string);
        entries.append(std::move(entry));
    }
    // Stable, so names with equal keys, duplicates included, keep their input order. Comparison is
    // by character code: key "AB" precedes "Anna", as 'B' is less than 'n'.
    std::stable_sort(entries.begin(), entries.end(),
        [](const ChineseString& a, const ChineseString& b) { return a.pinYin < b.pinYin; });
    return entries;
}

QStringList ChineseString::IndexArray(const QStringList& names)
{
    QStringList letters;
    for (const ChineseString& entry : ReturnSortChineseArrar(names)) {
        const QString letter(entry.indexLetter());
        // Comparing with the last letter is enough because sorting has put equal letters next to
        // each other.
        if (letters.isEmpty() || letters.back() != letter)
            letters.append(letter);
    }
    return letters;
}

QList<QStringList> ChineseString::LetterSortArray(const QStringList& names)
{
    QList<QStringList> groups;
    QChar current;
    for (const ChineseString& entry : ReturnSortChineseArrar(names)) {
        const QChar letter = entry.indexLetter();
        // The empty check guarantees that a group exists before back() is used below. No names
        // give no groups.
        if (groups.isEmpty() || letter != current) {
            groups.append(QStringList());
            current = letter;
        }
        groups.back().append(entry.string);
    }
    return groups;
}

QStringList ChineseString::SortArray(const QStringList& names)
{
    QStringList sorted;
    for (const ChineseString& entry : ReturnSortChineseArrar(names))
        sorted.append(entry.string);
    return sorted;
}

QString ChineseString::RemoveSpecialCharacter(const QString& text)
{
    // Every listed character is dropped wherever it occurs, the plain space included: "a_b (c)"
    // becomes "abc".
    static const QString special
        = QStringLiteral(",.？、 ~￥#&<>《》()[]{}【】^@/￡¤|§¨「」『』￠￢￣~@#&*（）——+|《》$_€");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!special.contains(c))
            out += c;
    return out;
}
