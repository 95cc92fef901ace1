/*
 * Turns a widget's place in its parent chain into screen or relative coordinates, and empties or
 * pictures a view. The coordinate functions share one walk over parentWidget(), adding each frame
 * position; the screenView ones also take off scroll offsets. Nothing is cached, so a result holds
 * only until something on the way moves or scrolls.
 */
#include "Controllers/Utils/UIView+UIViewExt.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/UIView+Snapshot.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

namespace UIViewExt {

namespace {
// A scroll area's offset from its scroll bars; our own scroll views (the table view) expose the
// "contentOffset" property.
QPoint contentOffsetOf(const QWidget* w)
{
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w))
        return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    // An object without this property answers with an invalid QVariant, which cannot convert and
    // so counts as no scrolling.
    const QVariant offset = w->property("contentOffset");
    return offset.canConvert<QPoint>() ? offset.toPoint() : QPoint();
}

QPoint framePos(const QWidget* w)
{
    // A window's pos() is its place on the desktop, which would otherwise leak into the sums.
    return w->isWindow() ? QPoint() : w->pos();
}
} // namespace

int ttScreenX(const QWidget* view)
{
    int x = 0;
    for (const QWidget* w = view; w; w = w->parentWidget())
        x += framePos(w).x();
    return x;
}

int ttScreenY(const QWidget* view)
{
    int y = 0;
    for (const QWidget* w = view; w; w = w->parentWidget())
        y += framePos(w).y();
    return y;
}

int screenViewX(const QWidget* view)
{
    int x = 0;
    for (const QWidget* w = view; w; w = w->parentWidget())
        x += framePos(w).x() - contentOffsetOf(w).x();
    return x;
}

int screenViewY(const QWidget* view)
{
    int y = 0;
    // A view at y 10 in a parent at y 100 with a content offset of 30 sums to 10 + 100 - 30 = 80,
    // before the status bar comes off.
    for (const QWidget* w = view; w; w = w->parentWidget())
        y += framePos(w).y() - contentOffsetOf(w).y();
    return y - AppStyle::kStatusBarHeight;
}

QRect screenFrame(const QWidget* view)
{
    if (!view)
        return {};
    return QRect(screenViewX(view), screenViewY(view), view->width(), view->height());
}

QPoint offsetFromView(const QWidget* view, const QWidget* other)
{
    QPoint sum;
    for (const QWidget* w = view; w && w != other; w = w->parentWidget())
        sum += framePos(w);
    return sum;
}

void removeAllSubviews(QWidget* view)
{
    if (!view)
        return;
    // Each delete changes the child list, so the search starts afresh instead of keeping an
    // iterator. Children that are not widgets, such as layouts, are left in place.
    for (;;) {
        QWidget* last = nullptr;
        const QObjectList& children = view->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            if ((last = qobject_cast<QWidget*>(*it)))
                break;
        if (!last)
            return;
        delete last;
    }
}

QImage imageByRenderingView(QWidget* view, const QRect& rect)
{
    (void)rect;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A null view goes in with an empty size and comes back as a null image.
    return UIViewSnapshot::render(view, view ? view->size() : QSize(), screen ? screen->devicePixelRatio() : 1.0);
}

} // namespace UIViewExt
