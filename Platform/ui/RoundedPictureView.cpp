/*
 * Replaces QLabel's own painting: the pixmap fills the widget's rectangle inside a rounded clip,
 * without keeping its proportions, and label text is not drawn.
 */
#include "Platform/ui/RoundedPictureView.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

void RoundedPictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    p.drawPixmap(rect(), pixmap());
}

} // namespace platform
