/*
 * Draws a rounded border over a view by means of a transparent child widget that covers it. apply
 * finds or creates that child, stores the style and repaints it; an event filter on the view then
 * keeps the child at the view's size and on top. The view owns the border as its parent.
 */
#include "Controllers/Utils/Widgets/LayerBorder.h"

#include <QEvent>
#include <QPainter>

LayerBorder::LayerBorder(QWidget* view)
    : QWidget(view)
{
    setObjectName(QStringLiteral("layerBorder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view->rect());
    // The filter is how the border learns of the view's changes, as Qt does not resize a child
    // with its parent outside a layout.
    view->installEventFilter(this);
    show();
}

LayerBorder* LayerBorder::apply(QWidget* view, qreal width, const QColor& color, qreal cornerRadius)
{
    // Reusing the present border keeps it at one per view, so a second call restyles it instead of
    // stacking another.
    LayerBorder* border = of(view);
    if (!border)
        border = new LayerBorder(view);
    border->m_width = width;
    border->m_color = color;
    border->m_radius = cornerRadius;
    border->raise();
    border->update();
    return border;
}

LayerBorder* LayerBorder::of(const QWidget* view)
{
    // Direct children only, or the border of a nested view could be taken for this one's.
    return view ? view->findChild<LayerBorder*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool LayerBorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    // The event is only observed; the base call lets it go on to the view.
    return QWidget::eventFilter(watched, event);
}

void LayerBorder::paintEvent(QPaintEvent*)
{
    if (m_width <= 0 || !m_color.isValid() || m_color.alpha() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_color, m_width));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so the line moves in by half the width to keep the stroke
    // inside the widget. With width 2 and radius 8, a 100 by 40 view gets a 98 by 38 line at 1, 1
    // with radius 7, whose outer edge has radius 8.
    const qreal half = m_width / 2;
    const QRectF line = QRectF(rect()).adjusted(half, half, -half, -half);
    // A radius smaller than half the width would go negative, so it stops at 0, a square corner.
    const qreal radius = std::max<qreal>(0, m_radius - half);
    p.drawRoundedRect(line, radius, radius);
}
