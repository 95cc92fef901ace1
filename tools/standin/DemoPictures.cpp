/*
 * Paints a card into a 480 by 320 image and returns it as encoded JPEG bytes, so no file on disk
 * is involved.
 */
#include "standin/DemoPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace standin {

QByteArray drawnCardJpeg(const DrawnCard& card)
{
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(card.paper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(card.ink, 6));
    p.drawRect(image.rect().adjusted(12, 12, -12, -12));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(30);
    p.setFont(font);
    p.drawText(QRect(0, 40, 480, 60), Qt::AlignCenter, card.title);
    p.setPen(Qt::NoPen);
    p.setBrush(card.shade);
    if (card.withPhoto)
        p.drawRect(QRect(330, 130, 100, 130));
    const int left = card.withPhoto ? 50 : 60;
    // The fourth line is half as wide, like the end of a paragraph: a width of 360 gives 180.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(left, 130 + i * 36, i == 3 ? card.lineWidth / 2 : card.lineWidth, 12), 6, 6);
    // Painting has to end before the image is read for encoding.
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return jpeg;
}

} // namespace standin
