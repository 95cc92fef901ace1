/*
 * Holds the latest camera frame and repaints it scaled to cover the view, drawing nothing until
 * there is one.
 */
#include "Platform/ui/CameraPreview.h"

#include <QPainter>
#include <algorithm>

namespace platform {

CameraPreview::CameraPreview(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CameraPreview::setFrame(const QImage& frame)
{
    m_frame = frame;
    update();
}

void CameraPreview::paintEvent(QPaintEvent*)
{
    if (m_frame.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The larger ratio covers both sides: a 640 × 480 frame in a 320 × 480 view has ratios 0.5 and
    // 1, so it is drawn at scale 1 from x = -160.
    const qreal scale = std::max(qreal(width()) / m_frame.width(), qreal(height()) / m_frame.height());
    const QSizeF drawn(m_frame.width() * scale, m_frame.height() * scale);
    p.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), m_frame);
}

} // namespace platform
