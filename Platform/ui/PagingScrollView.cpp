/*
 * Turns drags and programmatic jumps into an offset and moves the content widget the opposite way.
 * Drags, jumps, resizes and settling all end in place(), which also reports page changes. m_settle
 * holds the id of the animation started last, and a new drag or jump stops it first so that two
 * sources never move the content together.
 */
#include "Platform/ui/PagingScrollView.h"

#include "Platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace platform {

PagingScrollView::PagingScrollView(QWidget* parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
    , m_pan(new PanGestureRecognizer(this))
{
    m_pan->attach(this);
    connect(m_pan, &GestureRecognizer::triggered, this, [this](GestureRecognizer* r) { panned(r); });
}

void PagingScrollView::setContentSize(const QSize& size)
{
    m_content->resize(size);
    // Smaller content may leave the old offset past its new edge, so it is clamped again.
    place(clamped(m_offset));
}

int PagingScrollView::pageCount() const
{
    // Rounds up: content 250 wide in a view 100 wide makes 3 pages. The result is at least 1,
    // which keeps the upper bound pageCount() - 1 valid when a drag ends.
    return width() > 0 ? std::max(1, int(std::ceil(double(m_content->width()) / width()))) : 1;
}

int PagingScrollView::currentPage() const
{
    // Rounds to the nearest page, so at width 100 an offset of 149 is page 1 and 150 is page 2;
    // pageChanged therefore fires halfway through a turn.
    return width() > 0 ? int(std::lround(double(m_offset.x()) / width())) : 0;
}

void PagingScrollView::setContentOffset(const QPoint& offset, bool animated)
{
    Animation::stop(m_settle);
    m_settle = 0;
    const QPoint to = clamped(offset);
    if (!animated) {
        place(to);
        return;
    }
    const QPoint from = m_offset;
    // Has no end callback, so didEndDecelerating is emitted only for settling after a drag.
    m_settle = Animation::run(this, kSettleMs, [this, from, to](double t) {
        place(QPoint(int(std::lround(from.x() + (to.x() - from.x()) * t)),
            int(std::lround(from.y() + (to.y() - from.y()) * t))));
    });
}

void PagingScrollView::panned(GestureRecognizer*)
{
    switch (m_pan->state()) {
    case GestureRecognizer::State::Began:
        Animation::stop(m_settle);
        m_settle = 0;
        m_panStart = m_offset;
        // The pan begins only once the slop is crossed, so its first report already carries
        // movement to apply.
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        const QPointF moved = m_pan->translationInView(this);
        place(clamped(QPoint(int(std::lround(m_panStart.x() - moved.x())), m_panStart.y())));
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        if (width() <= 0)
            break;
        // Pages are counted from where the drag started, so one drag turns one page at most. At
        // width 320 from page 1, a move of -200 passes -160 and gives page 2; a move of -50 at
        // speed -400 does too.
        const int startPage = int(std::lround(double(m_panStart.x()) / width()));
        const qreal moved = m_pan->translationInView(this).x();
        const qreal speed = m_pan->velocityInView(this).x();
        int page = startPage;
        if (moved < -width() / 2.0 || speed < -kFlickSpeed)
            page = startPage + 1;
        else if (moved > width() / 2.0 || speed > kFlickSpeed)
            page = startPage - 1;
        page = std::clamp(page, 0, pageCount() - 1);
        const QPoint from = m_offset;
        const QPoint to(page * width(), m_offset.y());
        Animation::stop(m_settle);
        m_settle = Animation::run(
            this, kSettleMs,
            [this, from, to](double t) { place(QPoint(int(std::lround(from.x() + (to.x() - from.x()) * t)), to.y())); },
            [this] {
                // Cleared before the signal, so an animation started by a connected slot keeps its
                // id here.
                m_settle = 0;
                emit didEndDecelerating();
            });
        break;
    }
    default:
        break;
    }
}

QPoint PagingScrollView::clamped(const QPoint& offset) const
{
    // Content smaller than the view gives a maximum of 0, which pins it to the top left.
    const int maxX = std::max(0, m_content->width() - width());
    const int maxY = std::max(0, m_content->height() - height());
    return QPoint(std::clamp(offset.x(), 0, maxX), std::clamp(offset.y(), 0, maxY));
}

void PagingScrollView::place(const QPoint& offset)
{
    m_offset = offset;
    m_content->move(-offset);
    const int page = currentPage();
    if (page != m_lastPage) {
        // Stored before emitting, so a slot that moves the content again does not get the same
        // page reported twice.
        m_lastPage = page;
        emit pageChanged(page);
    }
}

void PagingScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(clamped(m_offset));
}

} // namespace platform
