#pragma once

#include <QString>
#include <QStringList>

// The sections of an alphabetical list as a zh_CN phone makes them: "A" to "Z", then "#". A Latin
// initial files under its letter, a Chinese one under the first letter of its pinyin, anything else
// under "#".
class IndexedCollation final {
public:
    IndexedCollation() = delete;
    static const QStringList& sectionTitles();
    // The section of the string's first character; -1 for an empty string.
    static int sectionForString(const QString& string);
};
