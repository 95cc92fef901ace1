/*
 * Draws a pixmap in nine parts, with fixed caps around a stretched middle. StretchableImageView
 * keeps the picture and its caps and calls drawStretchable() over its whole area at each paint; a
 * null picture or empty target draws nothing.
 */
#include "Platform/ui/StretchableImage.h"

#include <QPainter>
#include <qdrawutil.h>

namespace platform {

void drawStretchable(QPainter& painter, const QRect& target, const QPixmap& image, int leftCap, int topCap)
{
    if (image.isNull() || target.isEmpty())
        return;
    // Caps are measured in points, so the pixmap's device pixel ratio is divided out: 62 pixels at
    // ratio 2 are 31 points.
    const QSizeF points = image.deviceIndependentSize();
    const int w = int(points.width());
    const int h = int(points.height());
    // Leaves at least one column to stretch. With a width of 31, a left cap of 15 leaves a right
    // cap of 15.
    leftCap = std::clamp(leftCap, 0, std::max(0, w - 1));
    topCap = std::clamp(topCap, 0, std::max(0, h - 1));
    // The phone's right and bottom caps are what is left after the one stretched column and row;
    // a cap of 0 stretches the whole side.
    QMargins source(leftCap, topCap, leftCap ? w - leftCap - 1 : 0, topCap ? h - topCap - 1 : 0);
    QMargins dest = source;
    const auto shrink = [](int capA, int capB, int room, int& outA, int& outB) {
        // Caps of 20 and 10 in a room of 15 become 10 and 5; taking the second as the rest makes
        // them fill the room exactly.
        if (capA + capB > room && capA + capB > 0) {
            outA = capA * room / (capA + capB);
            outB = room - outA;
        }
    };
    int l = dest.left(), r = dest.right(), t = dest.top(), b = dest.bottom();
    shrink(source.left(), source.right(), target.width(), l, r);
    shrink(source.top(), source.bottom(), target.height(), t, b);
    dest = QMargins(l, t, r, b);
    qDrawBorderPixmap(&painter, target, dest, image, QRect(QPoint(0, 0), QSize(w, h)), source);
}

StretchableImageView::StretchableImageView(QWidget* parent)
    : QWidget(parent)
{
}

void StretchableImageView::setImage(const QPixmap& image, int leftCap, int topCap)
{
    m_image = image;
    m_leftCap = leftCap;
    m_topCap = topCap;
    update();
}

void StretchableImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawStretchable(p, rect(), m_image, m_leftCap, m_topCap);
}

} // namespace platform
