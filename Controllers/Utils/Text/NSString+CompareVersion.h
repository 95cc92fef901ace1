#pragma once

#include <QString>

namespace NSStringCompareVersion {

// Yes when `other` is a newer version than `self`. Versions are dot-separated numbers compared
// number by number, a missing number counting as 0: "1.10" is newer than "1.9", "1.9.1" than "1.9".
bool compareWithAppVersion(const QString& self, const QString& other);

} // namespace NSStringCompareVersion
