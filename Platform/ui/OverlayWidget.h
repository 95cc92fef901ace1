#pragma once

#include "Platform/ui/Animation.h"

#include <QWidget>
#include <functional>

namespace platform {

// A layer laid over the whole of its parent (a HUD, an alert): it follows the parent's size and
// takes the touches, so the screen behind gets none while it is up.
class OverlayWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Lays out the contents for the current size.
    virtual void relayout() = 0;
    // Follow `view`'s size from now on.
    void followSizeOf(QWidget* view);
    // Fades the whole layer's opacity from one value to another.
    Animation::Id fade(double from, double to, qint64 durationMs, std::function<void()> done);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace platform
