#pragma once

#include "Controllers/Utils/Text/ChineseString.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// Records grouped by the first pinyin letter of their names, as the fan and expert lists show them:
// one group per index letter in key order, the "#" group (names that start with neither a Latin
// letter nor a Chinese character) after the letters, and last, always, the records without a name,
// which have no letter. Records of equal names keep their given order.
template <class T> struct PinyinGroups {
    QStringList letters;
    QList<QList<T>> groups;

    template <class NameOf> static PinyinGroups of(const QList<T>& records, NameOf nameOf)
    {
        QStringList names;
        std::vector<qsizetype> owners; // the record of each name
        QList<T> nameless;
        names.reserve(records.size());
        owners.reserve(size_t(records.size()));
        for (qsizetype i = 0; i < records.size(); ++i) {
            QString name = nameOf(records[i]);
            if (name.isEmpty()) {
                nameless.append(records[i]);
                continue;
            }
            names.append(std::move(name));
            owners.push_back(i);
        }
        PinyinGroups out;
        // One sort gives both the letters and the groups.
        QList<T> group;
        QChar current;
        for (const ChineseString& entry : ChineseString::ReturnSortChineseArrar(names)) {
            const QChar letter = entry.indexLetter();
            if (letter != current || out.letters.isEmpty()) {
                if (!out.letters.isEmpty())
                    out.groups.append(std::move(group));
                group = QList<T>();
                current = letter;
                out.letters.append(QString(letter));
            }
            group.append(records[owners[size_t(entry.index)]]);
        }
        if (!out.letters.isEmpty())
            out.groups.append(std::move(group));
        if (!out.letters.isEmpty() && out.letters.front() == QLatin1String("#")) {
            out.letters.move(0, out.letters.size() - 1);
            out.groups.move(0, out.groups.size() - 1);
        }
        out.groups.append(std::move(nameless));
        return out;
    }
};
