/*
 * Paints the label's pixmap scaled to cover the widget, or a plain fill while there is none.
 */
#include "Platform/ui/AspectFillView.h"

#include <QPainter>

namespace platform {

void AspectFillView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap shown = pixmap();
    if (shown.isNull()) {
        if (m_emptyColor.isValid())
            p.fillRect(rect(), m_emptyColor);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200 × 100 picture in a 100 × 100 view stays 200 × 100 and starts at x = -50, losing 50 on
    // each side.
    const QSizeF size = shown.deviceIndependentSize().scaled(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    p.setClipRect(rect());
    p.drawPixmap(target, shown, QRectF(shown.rect()));
}

} // namespace platform
