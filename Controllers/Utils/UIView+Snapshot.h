#pragma once

#include <QImage>
#include <QSize>

class QWidget;

namespace UIViewSnapshot {

// The view as it looks now, in a transparent picture of its frame size at the screen's scale; the
// navigation controller's pan-back keeps these of the screens under the top one.
QImage snapshot(QWidget* view);

// The view drawn into a transparent picture of `size` points at `scale` pixels a point.
QImage render(QWidget* view, const QSize& size, qreal scale);

} // namespace UIViewSnapshot
