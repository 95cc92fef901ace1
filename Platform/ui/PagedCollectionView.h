#pragma once

#include "Platform/ui/PagingScrollView.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform {

class PagedCollectionView;

class PagedCollectionViewDataSource {
public:
    virtual ~PagedCollectionViewDataSource() = default;
    virtual int numberOfItems(PagedCollectionView* view) = 0;
    // The page for the item: a cell from dequeueReusableCell, configured for it.
    virtual QWidget* cellForItem(PagedCollectionView* view, int item) = 0;
};

// A horizontal row of full-size pages, one per item, that the person swipes through a page at a
// time without bouncing past the ends. Only the shown page and its neighbours exist as cells; a cell
// that scrolls out is kept for reuse under its identifier.
class PagedCollectionView final : public QWidget {
    Q_OBJECT
public:
    using CellFactory = std::function<QWidget*()>;

    explicit PagedCollectionView(QWidget* parent = nullptr);

    void setDataSource(PagedCollectionViewDataSource* dataSource) { m_dataSource = dataSource; }
    void registerClass(const QString& reuseIdentifier, CellFactory factory);
    QWidget* dequeueReusableCell(const QString& reuseIdentifier, int item);

    // Every item is this size; there is no spacing between items.
    void setItemSize(const QSize& size);
    QSize itemSize() const { return m_itemSize; }

    void reloadData();
    int numberOfItems() const { return m_count; }
    QWidget* cellForItem(int item) const { return m_visible.value(item); }
    QList<QWidget*> visibleCells() const { return m_visible.values(); }

    QPoint contentOffset() const { return m_scroll->contentOffset(); }
    void setContentOffset(const QPoint& offset, bool animated = false);
    PagingScrollView* scrollView() const { return m_scroll; }

signals:
    // The pages came to rest after a swipe.
    void didEndDecelerating();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCells();
    void recycle(int item);

    PagingScrollView* m_scroll;
    PagedCollectionViewDataSource* m_dataSource = nullptr;
    QHash<QString, CellFactory> m_factories;
    QHash<QString, QList<QWidget*>> m_reusable;
    QHash<QWidget*, QString> m_identifiers;
    QHash<int, QWidget*> m_visible;
    QSize m_itemSize { 50, 50 };
    int m_count = 0;
};

} // namespace platform
