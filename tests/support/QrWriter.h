#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace qrwriter {

// A QR code of the text, written by zxing-cpp, black on white with a quiet zone, `side` pixels square.
QImage qrCode(const QString& text, int side);

struct Placed {
    QString text;
    QRect at; // in the frame's pixels
};
// A camera frame of the size: a grey scene with the codes drawn where given.
QImage frameWithCodes(const QSize& size, const QList<Placed>& codes);

} // namespace qrwriter
