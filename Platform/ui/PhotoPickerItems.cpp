/*
 * Paints a selection mark over the whole of its widget from one flag, which setMarked changes with
 * a repaint when the value differs.
 */
#include "Platform/ui/PhotoPickerItems.h"

#include "Platform/ui/Palette.h"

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
        p.fillRect(rect(), platform::palette::withAlpha(platform::palette::kWhite, 90));
    const qreal d = 22;
    // The ring sits 4 pixels in from the top right corner: in a widget 100 wide it spans x 74 to
    // 96.
    const QRectF ring(width() - d - 4, 4, d, d);
    p.setPen(QPen(platform::palette::kWhite, 1.5));
    p.setBrush(m_marked ? platform::palette::kGreen : platform::palette::withAlpha(platform::palette::kBlack, 60));
    p.drawEllipse(ring);
    if (m_marked) {
        // The three points are fractions of d, so the tick scales with the ring.
        QPainterPath tick;
        tick.moveTo(ring.left() + d * 0.26, ring.top() + d * 0.52);
        tick.lineTo(ring.left() + d * 0.44, ring.top() + d * 0.7);
        tick.lineTo(ring.left() + d * 0.76, ring.top() + d * 0.34);
        p.setPen(QPen(platform::palette::kWhite, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

} // namespace platform
