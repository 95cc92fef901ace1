#include "Controllers/Utils/Text/NSString+CompareVersion.h"

#include <QStringList>
#include <algorithm>

namespace {

// The leading digits of one version component without leading zeros; anything after them (a
// "beta" suffix) does not take part. Kept as text so that no length of number can overflow.
QString numberOf(const QString& component)
{
    qsizetype end = 0;
    while (end < component.size() && component.at(end).isDigit() && component.at(end).unicode() < 128)
        ++end;
    qsizetype start = 0;
    while (start < end && component.at(start) == QLatin1Char('0'))
        ++start;
    return component.mid(start, end - start);
}

int compareNumbers(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

namespace NSStringCompareVersion {

bool compareWithAppVersion(const QString& self, const QString& other)
{
    // Comparing the texts character by character put "1.9" after "1.10"; versions compare by number.
    const QStringList mine = self.split(QLatin1Char('.'));
    const QStringList theirs = other.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        const QString a = i < mine.size() ? numberOf(mine.at(i)) : QString();
        const QString b = i < theirs.size() ? numberOf(theirs.at(i)) : QString();
        const int order = compareNumbers(a, b);
        if (order != 0)
            return order < 0;
    }
    return false;
}

} // namespace NSStringCompareVersion
