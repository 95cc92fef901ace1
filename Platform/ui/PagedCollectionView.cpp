/*
 * Shows a window of cells around the current page and recycles the rest. reloadData() reads the
 * count and sizes the content, then layoutCells() works out which items are needed and asks the
 * data source for the absent ones. A cell moves between m_visible and the pool of its identifier,
 * which m_identifiers remembers from its creation.
 */
#include "Platform/ui/PagedCollectionView.h"

#include <algorithm>

namespace platform {

PagedCollectionView::PagedCollectionView(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new PagingScrollView(this))
{
    connect(m_scroll, &PagingScrollView::pageChanged, this, [this] { layoutCells(); });
    connect(m_scroll, &PagingScrollView::didEndDecelerating, this, &PagedCollectionView::didEndDecelerating);
}

void PagedCollectionView::registerClass(const QString& reuseIdentifier, CellFactory factory)
{
    m_factories.insert(reuseIdentifier, std::move(factory));
}

// Takes a hidden cell from the pool, or builds one with the registered factory; an unknown
// identifier with an empty pool gives null. A reused cell still carries its former item's
// contents, so the data source has to configure it again.
QWidget* PagedCollectionView::dequeueReusableCell(const QString& reuseIdentifier, int item)
{
    QWidget* cell = nullptr;
    QList<QWidget*>& pool = m_reusable[reuseIdentifier];
    if (!pool.isEmpty()) {
        cell = pool.takeLast();
    } else {
        const CellFactory factory = m_factories.value(reuseIdentifier);
        if (!factory)
            return nullptr;
        cell = factory();
        cell->setParent(m_scroll->contentView());
        m_identifiers.insert(cell, reuseIdentifier);
    }
    cell->setGeometry(item * m_itemSize.width(), 0, m_itemSize.width(), m_itemSize.height());
    return cell;
}

// The scroll view settles on multiples of its own width, so a page shows exactly one cell when
// items are as wide as this view.
void PagedCollectionView::setItemSize(const QSize& size)
{
    m_itemSize = size;
    reloadData();
}

void PagedCollectionView::setContentOffset(const QPoint& offset, bool animated)
{
    m_scroll->setContentOffset(offset, animated);
    // pageChanged fires only when the rounded page changes, so a jump within the same page needs
    // this call.
    layoutCells();
}

void PagedCollectionView::recycle(int item)
{
    QWidget* cell = m_visible.take(item);
    if (!cell)
        return;
    cell->hide();
    m_reusable[m_identifiers.value(cell)].push_back(cell);
}

void PagedCollectionView::reloadData()
{
    // keys() returns a separate list, which lets recycle() remove entries from m_visible during
    // the loop.
    for (const int item : m_visible.keys())
        recycle(item);
    // Set before the scroll view is touched: resizing it or its content can emit pageChanged,
    // which runs layoutCells() at once with this count.
    m_count = m_dataSource ? std::max(0, m_dataSource->numberOfItems(this)) : 0;
    // A hidden view gets its resize event only when shown; the pages are laid out now.
    m_scroll->setGeometry(rect());
    m_scroll->setContentSize(QSize(m_count * m_itemSize.width(), m_itemSize.height()));
    layoutCells();
}

void PagedCollectionView::layoutCells()
{
    if (!m_dataSource || m_itemSize.width() <= 0)
        return;
    // The page at rest and the ones either side, so that a swipe shows its neighbour at once.
    const int page = m_scroll->contentOffset().x() / m_itemSize.width();
    // With 5 items of width 50 at offset 120, page is 2 and items 1 to 3 are kept. With no items
    // last is -1, so everything is recycled and nothing is created.
    const int first = std::max(0, page - 1);
    const int last = std::min(m_count - 1, page + 1);
    for (const int item : m_visible.keys())
        if (item < first || item > last)
            recycle(item);
    for (int item = first; item <= last; ++item) {
        // A cell already in place is not asked for again; changed data shows after reloadData().
        if (m_visible.contains(item))
            continue;
        QWidget* cell = m_dataSource->cellForItem(this, item);
        if (!cell)
            continue;
        if (cell->parentWidget() != m_scroll->contentView())
            cell->setParent(m_scroll->contentView());
        cell->setGeometry(item * m_itemSize.width(), 0, m_itemSize.width(), m_itemSize.height());
        cell->show();
        m_visible.insert(item, cell);
    }
}

void PagedCollectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    layoutCells();
}

} // namespace platform
