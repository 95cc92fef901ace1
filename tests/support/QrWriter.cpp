/*
 * Draws QR codes as images and places them in made-up camera frames, so that scanning can be
 * tested without a camera.
 */
#include "support/QrWriter.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>

namespace qrwriter {

QImage qrCode(const QString& text, int side)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(ZXing::CharacterSet::UTF8)
                                        .setMargin(4)
                                        .encode(text.toStdString(), side, side);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        // Each row is fetched through scanLine because QImage pads rows to a multiple of 4 bytes,
        // so width times y would miss the start of a row.
        uchar* row = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            row[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

QImage frameWithCodes(const QSize& size, const QList<Placed>& codes)
{
    QImage frame(size, QImage::Format_RGB32);
    QPainter p(&frame);
    QLinearGradient scene(0, 0, size.width(), size.height());
    scene.setColorAt(0, QColor(96, 104, 112));
    scene.setColorAt(1, QColor(150, 142, 130));
    p.fillRect(frame.rect(), scene);
    // The code is made as large as the shorter side of its rectangle and then drawn to fill it: a
    // rectangle of 80 by 80 gets an 80-pixel code with no scaling.
    for (const Placed& code : codes)
        p.drawImage(code.at, qrCode(code.text, std::min(code.at.width(), code.at.height())));
    return frame;
}

} // namespace qrwriter
