/*
 * Arranges one section of equally sized items in a grid inside a scroll area. A reload puts the
 * current cells into pools by reuse identifier, then asks the data source for the count and for a
 * cell per item, whether or not it is scrolled into view. Dequeuing serves those requests from the
 * pool or a registered factory. The map from item number to cell then serves taps and resizes.
 */
#include "Platform/ui/CollectionView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace platform {

CollectionViewCell::CollectionViewCell(QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
{
}

void CollectionViewCell::mousePressEvent(QMouseEvent* event)
{
    // An accepted press does not travel on to the parent, and the matching release comes to this
    // cell.
    event->accept();
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the cell cancels the tap.
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

void CollectionViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect());
}

CollectionView::CollectionView(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_content);
    // The content keeps the size that reloadData() and resizeEvent() give it instead of being
    // stretched to the viewport.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
}

void CollectionView::registerClass(const QString& reuseIdentifier, CellFactory factory)
{
    m_factories.insert(reuseIdentifier, std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& reuseIdentifier, int item)
{
    CollectionViewCell* cell = nullptr;
    QList<CollectionViewCell*>& pool = m_reusable[reuseIdentifier];
    if (!pool.isEmpty()) {
        cell = pool.takeLast();
        cell->prepareForReuse();
    } else if (auto factory = m_factories.value(reuseIdentifier)) {
        cell = factory();
        cell->m_reuseIdentifier = reuseIdentifier;
        // Connected once, when the cell is made. The item is looked up at the time of the tap
        // because a reused cell may stand for another item by then; a cell resting in a pool gives
        // -1 and is ignored.
        connect(cell, &CollectionViewCell::tapped, this, [this, cell] {
            const int index = m_visible.key(cell, -1);
            if (index >= 0 && m_delegate)
                m_delegate->didSelectItemAtIndexPath(this, index);
        });
    }
    Q_ASSERT_X(cell, "CollectionView", "no cell class registered for the identifier");
    // Where assertions are compiled out, an unregistered identifier yields null, and reloadData()
    // skips that item.
    if (!cell)
        return nullptr;
    cell->setParent(m_content);
    cell->setGeometry(frameForItem(item).toRect());
    return cell;
}

int CollectionView::columns() const
{
    const qreal room = width() - m_insets.left() - m_insets.right();
    if (m_itemSize.width() <= 0 || room < m_itemSize.width())
        return 1;
    // n columns need n widths and n - 1 spacings, so one spacing is added to the room before
    // dividing. For 375 of room, items 100 wide and spacing 10, 385 / 110 gives 3. The tiny addend
    // keeps an exact fit from being rounded down to one column fewer.
    return std::max(1, int(std::floor((room + m_itemSpacing) / (m_itemSize.width() + m_itemSpacing) + 1e-9)));
}

QRectF CollectionView::frameForItem(int item) const
{
    const int n = columns();
    const qreal room = width() - m_insets.left() - m_insets.right();
    // The leftover room is shared between the columns, so the outer ones touch the insets: three
    // items of 100 in 375 get gaps of 37.5 and start at 0, 137.5 and 275. A single column stays at
    // the left inset.
    const qreal spacing = n > 1 ? (room - n * m_itemSize.width()) / (n - 1) : 0;
    const int row = item / n;
    const int column = item % n;
    return QRectF(m_insets.left() + column * (m_itemSize.width() + spacing),
        m_insets.top() + row * (m_itemSize.height() + m_lineSpacing), m_itemSize.width(), m_itemSize.height());
}

qreal CollectionView::contentHeight() const
{
    if (m_count == 0)
        return 0;
    // Rounds up so that a partly filled last row counts: 7 items in 3 columns make 3 rows.
    const int rows = (m_count + columns() - 1) / columns();
    return m_insets.top() + rows * m_itemSize.height() + (rows - 1) * m_lineSpacing + m_insets.bottom();
}

void CollectionView::reloadData()
{
    // The cells must be in the pools before the data source is asked, so that dequeuing can hand
    // them out again. They are hidden first because some may not be reused.
    for (CollectionViewCell* cell : std::as_const(m_visible)) {
        cell->hide();
        m_reusable[cell->reuseIdentifier()].append(cell);
    }
    m_visible.clear();
    // Without a data source the count is 0, so the loop below never reaches the null pointer.
    m_count = m_dataSource ? m_dataSource->numberOfItemsInSection(this, 0) : 0;
    m_content->resize(width(), int(std::ceil(contentHeight())));
    for (int item = 0; item < m_count; ++item) {
        CollectionViewCell* cell = m_dataSource->cellForItemAtIndexPath(this, item);
        if (!cell)
            continue;
        cell->setGeometry(frameForItem(item).toRect());
        cell->show();
        m_visible.insert(item, cell);
    }
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    m_content->resize(width(), int(std::ceil(contentHeight())));
    // A new width can change the number of columns, so every shown cell is placed again; the data
    // source is not asked.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        it.value()->setGeometry(frameForItem(it.key()).toRect());
}

} // namespace platform
