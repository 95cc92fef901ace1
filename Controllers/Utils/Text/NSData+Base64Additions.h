#pragma once

#include <QByteArray>
#include <QString>

// Base64 with the standard alphabet and "=" padding.
namespace NSDataBase64Additions {

// Characters outside the alphabet (line breaks, spaces) are skipped; decoding ends at the first "=".
// No text gives empty data.
QByteArray dataWithBase64EncodedString(const QString& text);

QString base64Encoding(const QByteArray& data);
// With a line length above 0, "\n" follows every group of four characters that brings its line to
// at least that length, the last group included.
QString base64EncodingWithLineLength(const QByteArray& data, int lineLength);

} // namespace NSDataBase64Additions
