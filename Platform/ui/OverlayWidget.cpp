/*
 * Gives layers their sizing, fading and input blocking. followSizeOf() installs the layer as an
 * event filter; when its parent is resized, eventFilter() takes over the parent's rectangle and
 * calls the subclass's relayout().
 */
#include "Platform/ui/OverlayWidget.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

namespace platform {

void OverlayWidget::followSizeOf(QWidget* view)
{
    if (view)
        view->installEventFilter(this);
}

Animation::Id OverlayWidget::fade(double from, double to, qint64 durationMs, std::function<void()> done)
{
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(from);
    setGraphicsEffect(effect);
    // Setting another graphics effect, or clearing it, deletes this one, so a late animation tick
    // must find a null guard and not a dangling pointer.
    QPointer<QGraphicsOpacityEffect> guard(effect);
    return Animation::run(
        this, durationMs,
        [guard, from, to](double t) {
            if (guard)
                guard->setOpacity(from + (to - from) * t);
        },
        [this, done = std::move(done)] {
            // Drawing through the effect costs an offscreen pass; once the fade is over it is not needed.
            setGraphicsEffect(nullptr);
            if (done)
                done();
        });
}

bool OverlayWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        relayout();
    }
    // The event is passed on and not swallowed, so the watched parent still handles its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

void OverlayWidget::mousePressEvent(QMouseEvent* event)
{
    // Qt hands an ignored mouse event to the parent widget; accepting it ends it at this layer.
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
