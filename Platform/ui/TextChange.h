#pragma once

#include <QString>

#include <algorithm>

namespace platform {

// An edit seen only after it happened (Qt reports edits so), read back as the phone's change request:
// the range of the old text that was replaced, and what replaced it. The range lies between the
// longest common start and the longest common end.
struct TextChange {
    int location = 0;
    int length = 0;
    QString replacement;
};

inline TextChange textChange(const QString& before, const QString& after)
{
    int prefix = 0;
    const int shorter = int(std::min(before.size(), after.size()));
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return { prefix, int(before.size()) - prefix - suffix, after.mid(prefix, after.size() - prefix - suffix) };
}

} // namespace platform
