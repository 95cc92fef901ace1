/*
 * Follows the table's offset and turns a pull into a refresh. During a drag the offset handler
 * switches between Idle and Pulling; letting go in Pulling is caught by the event filter, which
 * calls beginRefreshing(). That widens the table's top inset to hold the header open, and
 * endRefreshing() puts the saved inset back. The owner must call endRefreshing(), since scrolling
 * does not leave Refreshing.
 */
#include "Platform/ui/RefreshHeader.h"

#include "Platform/ui/RefreshLabel.h"
#include "Platform/ui/TableView.h"

#include <QEvent>
#include <QFont>

namespace platform {

RefreshHeader::RefreshHeader(TableView* table, std::function<void()> action)
    : QWidget(table)
    , m_table(table)
    , m_watchedTable(table)
    , m_action(std::move(action))
    , m_label(makeRefreshLabel(this, kIdleText))
{
    // Presses over the header go to the table beneath, so a drag can begin there too.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    table->installEventFilter(this);
    connect(table, &TableView::contentOffsetChanged, this, [this] {
        place();
        if (m_state == State::Refreshing || !m_table || !m_table->isDragging())
            return;
        // With a top inset of 10, an offset of -60 is a pull of 50 and stays Idle; -64 gives 54
        // and reaches Pulling.
        const int pulled = -m_table->contentOffset().y() - m_table->contentInset().top();
        setState(pulled >= kHeight ? State::Pulling : State::Idle);
    });
    place();
    show();
}

QString RefreshHeader::text() const
{
    return m_label->text();
}

void RefreshHeader::beginRefreshing()
{
    if (m_state == State::Refreshing || !m_table)
        return;
    // Saved before the inset grows. From a base of 10 the inset becomes 64 and the content slides
    // to -64, where place() puts the header at y 10.
    m_baseInsetTop = m_table->contentInset().top();
    // Set first, so the offset changes caused below leave the state alone.
    setState(State::Refreshing);
    QMargins inset = m_table->contentInset();
    inset.setTop(m_baseInsetTop + kHeight);
    m_table->setContentInset(inset);
    m_table->setContentOffset(QPoint(m_table->contentOffset().x(), -inset.top()), true);
    if (m_action)
        m_action();
}

void RefreshHeader::endRefreshing()
{
    if (m_state != State::Refreshing || !m_table)
        return;
    setState(State::Idle);
    // Read afresh, so changes made to the other edges during the refresh survive.
    QMargins inset = m_table->contentInset();
    inset.setTop(m_baseInsetTop);
    m_table->setContentInset(inset);
    // Also at the very top: the opening slide may not have moved yet, and would go on without this.
    if (m_table->contentOffset().y() <= -m_baseInsetTop)
        m_table->setContentOffset(QPoint(m_table->contentOffset().x(), -m_baseInsetTop), true);
}

bool RefreshHeader::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the table springs back: how far the content is pulled at the moment of letting go.
    if (watched != m_watchedTable)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease && m_table && m_table->isDragging() && m_state == State::Pulling)
        beginRefreshing();
    if (event->type() == QEvent::Resize)
        place();
    // The base class returns false, so the table still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

void RefreshHeader::place()
{
    if (!m_table)
        return;
    // Just above the content's top edge, wherever the content is.
    setGeometry(0, -m_table->contentOffset().y() - kHeight, m_table->width(), kHeight);
    m_label->setGeometry(rect());
    raise();
}

void RefreshHeader::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    switch (state) {
    case State::Idle:
        m_label->setText(QString::fromUtf8(kIdleText));
        break;
    case State::Pulling:
        m_label->setText(QString::fromUtf8(kPullingText));
        break;
    case State::Refreshing:
        m_label->setText(QString::fromUtf8(kRefreshingText));
        break;
    }
}

} // namespace platform
