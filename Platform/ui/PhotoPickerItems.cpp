#include "Platform/ui/PhotoPickerItems.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

PhotoPickerMarkView::PhotoPickerMarkView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PhotoPickerMarkView::setMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

void PhotoPickerMarkView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_marked)
        p.fillRect(rect(), QColor(255, 255, 255, 90));
    const qreal d = 22;
    const QRectF ring(width() - d - 4, 4, d, d);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(m_marked ? QColor(34, 173, 56) : QColor(0, 0, 0, 60));
    p.drawEllipse(ring);
    if (m_marked) {
        QPainterPath tick;
        tick.moveTo(ring.left() + d * 0.26, ring.top() + d * 0.52);
        tick.lineTo(ring.left() + d * 0.44, ring.top() + d * 0.7);
        tick.lineTo(ring.left() + d * 0.76, ring.top() + d * 0.34);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

} // namespace platform
