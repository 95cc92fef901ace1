#include "Platform/ui/OverlayWidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform {

void OverlayWidget::followSizeOf(QWidget* view)
{
    if (view)
        view->installEventFilter(this);
}

bool OverlayWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void OverlayWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void OverlayWidget::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

} // namespace platform
