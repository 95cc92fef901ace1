#pragma once

#include "Platform/ui/Animation.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

namespace platform {

class PanGestureRecognizer;
class GestureRecognizer;

// The phone's scroll view with paging on: a drag moves the content with the finger, and on release
// the content settles on a whole page (the view's width), the next or the previous one when the drag
// went far or fast enough. The content never goes past its edges.
class PagingScrollView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kSettleMs = 300;
    // A flick this fast (points per second) turns the page even when it moved less than half a page.
    static constexpr qreal kFlickSpeed = 300;

    explicit PagingScrollView(QWidget* parent = nullptr);

    // What scrolls: children of the content widget, placed in content coordinates.
    QWidget* contentView() const { return m_content; }
    QSize contentSize() const { return m_content->size(); }
    void setContentSize(const QSize& size);

    QPoint contentOffset() const { return m_offset; }
    void setContentOffset(const QPoint& offset, bool animated = false);
    int pageCount() const;
    int currentPage() const;

signals:
    void pageChanged(int page);
    // The content came to rest on a page after the person let go of a drag.
    void didEndDecelerating();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void panned(GestureRecognizer* recognizer);
    QPoint clamped(const QPoint& offset) const;
    void place(const QPoint& offset);

    QWidget* m_content;
    PanGestureRecognizer* m_pan;
    QPoint m_offset;
    QPoint m_panStart;
    int m_lastPage = 0;
    Animation::Id m_settle = 0;
};

} // namespace platform
