#pragma once

#include <QString>

namespace NSStringValid {

// Yes for one or more characters, all of them common Chinese characters (U+4E00 to U+9FA5).
bool isChinese(const QString& text);

} // namespace NSStringValid
