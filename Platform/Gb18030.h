#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The text in GB 18030 (ICU's converter), where GB 2312 characters keep their two-byte codes.
// Unpaired surrogates become the converter's substitute.
QByteArray encodeGb18030(const QString& text);

} // namespace platform
