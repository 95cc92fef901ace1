#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One name of a contact-style list with its sort key: the capitalised name for a name that starts
// with a Latin letter, otherwise the capital pinyin first letter of every character ('#' where
// there is none).
class ChineseString final {
public:
    QString string;
    QString pinYin;
    // The name's position in the list it was sorted from, so that callers find what it names.
    qsizetype index = -1;

    // The letter the name is filed under: the key's first letter, '#' for an empty key.
    QChar indexLetter() const;

    // The trimmed names with their keys, sorted by key in plain character-code order.
    static QList<ChineseString> ReturnSortChineseArrar(const QStringList& names);
    // The first letter of each key in sorted order, each once: the section index titles.
    static QStringList IndexArray(const QStringList& names);
    // The trimmed names, one group per index letter, in the order of IndexArray.
    static QList<QStringList> LetterSortArray(const QStringList& names);
    static QStringList SortArray(const QStringList& names);
    static QString RemoveSpecialCharacter(const QString& text);
};
