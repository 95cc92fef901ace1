#include "Controllers/Utils/UIView+Snapshot.h"

#include <QPainter>
#include <QWidget>

namespace UIViewSnapshot {

QImage snapshot(QWidget* view)
{
    if (!view)
        return {};
    return render(view, view->size(), view->devicePixelRatioF());
}

QImage render(QWidget* view, const QSize& size, qreal scale)
{
    if (!view || size.isEmpty())
        return {};
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A view without a background of its own stays see-through, as a clear view does on the phone.
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    if (view->isWindow() || view->autoFillBackground())
        flags |= QWidget::DrawWindowBackground;
    view->render(&painter, QPoint(), QRegion(), flags);
    return image;
}

} // namespace UIViewSnapshot
