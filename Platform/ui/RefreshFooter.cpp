/*
 * Runs a load-more action from a three-state machine: a downward scroll, a tap or a direct call
 * all go through beginRefreshing(), which acts only from Idle. Refreshing lasts until the owner
 * calls one of the end methods, and NoMoreData blocks loading until resetNoMoreData(). setState()
 * keeps the label's text in step.
 */
#include "Platform/ui/RefreshFooter.h"

#include "Platform/ui/RefreshLabel.h"
#include "Platform/ui/TableView.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace platform {

RefreshFooter::RefreshFooter(TableView* table, std::function<void()> action)
    : QWidget(nullptr)
    , m_table(table)
    , m_action(std::move(action))
    , m_label(makeRefreshLabel(this, kIdleText))
{
    resize(table->width(), kHeight);
    m_lastOffsetY = table->contentOffset().y();
    table->setTableFooterView(this);
    connect(table, &TableView::contentOffsetChanged, this, [this](const QPoint& offset) {
        const bool down = offset.y() > m_lastOffsetY;
        m_lastOffsetY = offset.y();
        // Only a scroll towards the end loads: a reload that moves the content does not.
        if (!down || m_state != State::Idle || !m_table || !isVisible())
            return;
        // QRect::bottom() is top + height - 1: in a table 600 high, a 44-high footer at y 556 ends
        // at 599 and loads; at 557 it ends at 600 and waits.
        if (geometry().bottom() < m_table->height())
            beginRefreshing();
    });
}

QString RefreshFooter::text() const
{
    return m_label->text();
}

void RefreshFooter::beginRefreshing()
{
    if (m_state != State::Idle)
        return;
    // Set before the action runs, so an action that ends the refresh at once finds Refreshing and
    // gets back to Idle.
    setState(State::Refreshing);
    if (m_action)
        m_action();
}

void RefreshFooter::endRefreshing()
{
    // A late call after endRefreshingWithNoMoreData() leaves that state standing.
    if (m_state == State::Refreshing)
        setState(State::Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData()
{
    setState(State::NoMoreData);
}

void RefreshFooter::resetNoMoreData()
{
    if (m_state == State::NoMoreData)
        setState(State::Idle);
}

void RefreshFooter::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes Qt send the release here too.
    event->accept();
}

void RefreshFooter::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (rect().contains(event->position().toPoint()))
        beginRefreshing();
}

void RefreshFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
}

void RefreshFooter::setState(State state)
{
    m_state = state;
    switch (state) {
    case State::Idle:
        m_label->setText(QString::fromUtf8(kIdleText));
        break;
    case State::Refreshing:
        m_label->setText(QString::fromUtf8(kRefreshingText));
        break;
    case State::NoMoreData:
        m_label->setText(QString::fromUtf8(kNoMoreDataText));
        break;
    }
}

} // namespace platform
