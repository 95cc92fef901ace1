#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// Frame accessors of any view by edge, centre and size, as all layout code uses them. Each setter
// changes only the named quantity and keeps the rest of the frame (or of the centre).
namespace UIViewExt {

inline int left(const QWidget* v)
{
    return v->x();
}
inline int top(const QWidget* v)
{
    return v->y();
}
inline int right(const QWidget* v)
{
    return v->x() + v->width();
}
inline int bottom(const QWidget* v)
{
    return v->y() + v->height();
}
inline int centerX(const QWidget* v)
{
    return v->x() + v->width() / 2;
}
inline int centerY(const QWidget* v)
{
    return v->y() + v->height() / 2;
}
inline int width(const QWidget* v)
{
    return v->width();
}
inline int height(const QWidget* v)
{
    return v->height();
}
inline QPoint origin(const QWidget* v)
{
    return v->pos();
}
inline QSize size(const QWidget* v)
{
    return v->size();
}

inline void setLeft(QWidget* v, int x)
{
    v->move(x, v->y());
}
inline void setTop(QWidget* v, int y)
{
    v->move(v->x(), y);
}
inline void setRight(QWidget* v, int right)
{
    v->move(right - v->width(), v->y());
}
inline void setBottom(QWidget* v, int bottom)
{
    v->move(v->x(), bottom - v->height());
}
inline void setCenterX(QWidget* v, int x)
{
    v->move(x - v->width() / 2, v->y());
}
inline void setCenterY(QWidget* v, int y)
{
    v->move(v->x(), y - v->height() / 2);
}
inline void setWidth(QWidget* v, int w)
{
    v->resize(w, v->height());
}
inline void setHeight(QWidget* v, int h)
{
    v->resize(v->width(), h);
}
inline void setOrigin(QWidget* v, const QPoint& p)
{
    v->move(p);
}
inline void setSize(QWidget* v, const QSize& s)
{
    v->resize(s);
}

// Sums of left (top) of the view and of every view above it; a window's own frame counts as the
// screen's, at 0. 0 for no view.
int ttScreenX(const QWidget* view);
int ttScreenY(const QWidget* view);
// The same sums less the content offset of every scroll view on the way (the view itself included);
// the vertical one also less the status bar.
int screenViewX(const QWidget* view);
int screenViewY(const QWidget* view);
QRect screenFrame(const QWidget* view);
// Sums of left and top from the view up to, not including, `other` (up to the root when `other` is
// not above it); 0, 0 when the view is `other`.
QPoint offsetFromView(const QWidget* view, const QWidget* other);

// The view itself when it is a T, else the first T of a depth-first search of its children in order.
template <class T> T* descendantOrSelfWithClass(QWidget* view)
{
    if (!view)
        return nullptr;
    if (auto* hit = dynamic_cast<T*>(view))
        return hit;
    for (QObject* child : view->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            if (T* hit = descendantOrSelfWithClass<T>(w))
                return hit;
    return nullptr;
}

// The view itself or its nearest ancestor that is a T.
template <class T> T* ancestorOrSelfWithClass(QWidget* view)
{
    for (QWidget* w = view; w; w = w->parentWidget())
        if (auto* hit = dynamic_cast<T*>(w))
            return hit;
    return nullptr;
}

// Deletes the child views, last first.
void removeAllSubviews(QWidget* view);
// The view drawn into a transparent picture of its size at the main screen's scale; `rect` is not used.
QImage imageByRenderingView(QWidget* view, const QRect& rect = {});

} // namespace UIViewExt
