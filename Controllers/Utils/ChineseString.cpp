/*
 * Sorts names by a derived key and cuts the sorted list into letter sections. The index letters,
 * the groups and the flat list are each made from the same sort, so for the same input letter i
 * belongs to group i. The results hold the trimmed names, not the keys.
 */
#include "Controllers/Utils/ChineseString.h"

#include "Controllers/Utils/pinyin.h"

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

// The first character picks the rule for the whole name: an ASCII letter keeps the name itself,
// "li MING" becoming "Li Ming"; otherwise each character gives one upper-case letter.
QString sortKey(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("");
    if (isAsciiLetter(name.front()))
        return capitalised(name);
    QString key;
    key.reserve(name.size());
    for (const QChar c : name)
        key += QChar(QLatin1Char(pinyinFirstLetter(c.unicode()))).toUpper();
    return key;
}

// A name that is empty after trimming has no key letter; it joins the names filed under '#', which
// sort right after it.
QChar indexLetter(const ChineseString& entry)
{
    return entry.pinYin.isEmpty() ? QLatin1Char('#') : entry.pinYin.front();
}

} // namespace

QList<ChineseString> ChineseString::ReturnSortChineseArrar(const QStringList& names)
{
    QList<ChineseString> entries;
    entries.reserve(names.size());
    for (const QString& name : names) {
        ChineseString entry;
        entry.string = name.trimmed();
        entry.pinYin = sortKey(entry.string);
        entries.append(std::move(entry));
    }
    // Keys compare by character code, capitals before small letters: "LZ" comes before "Li". Names
    // with equal keys keep their input order.
    std::stable_sort(entries.begin(), entries.end(),
        [](const ChineseString& a, const ChineseString& b) { return a.pinYin < b.pinYin; });
    return entries;
}

QStringList ChineseString::IndexArray(const QStringList& names)
{
    QStringList letters;
    for (const ChineseString& entry : ReturnSortChineseArrar(names)) {
        const QString letter(indexLetter(entry));
        // Comparing with the last letter is enough, because equal letters are neighbours after the
        // sort.
        if (letters.isEmpty() || letters.back() != letter)
            letters.append(letter);
    }
    return letters;
}

// For "bob", "Amy", "ann" the groups are "Amy", "ann" and then "bob", matching the index letters A
// and B.
QList<QStringList> ChineseString::LetterSortArray(const QStringList& names)
{
    QList<QStringList> groups;
    QChar current;
    for (const ChineseString& entry : ReturnSortChineseArrar(names)) {
        const QChar letter = indexLetter(entry);
        // The empty check opens the first group whatever its letter, before current has been set.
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

// Drops each character found in the set and keeps the rest in order: "a+b@c" gives "abc".
QString ChineseString::RemoveSpecialCharacter(const QString& text)
{
    static const QString special
        = QStringLiteral(",.？、 ~￥#&<>《》()[]{}【】^@/￡¤|§¨「」『』￠￢￣~@#&*（）——+|《》$_€");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!special.contains(c))
            out += c;
    return out;
}
