#pragma once

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QScrollArea>
#include <QSizeF>
#include <functional>

namespace platform {

class CollectionView;

// One cell of a collection view; subclasses put their views into contentView().
class CollectionViewCell : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget* parent = nullptr);
    QWidget* contentView() const { return m_contentView; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Called before a reused cell is handed out again.
    virtual void prepareForReuse() { }

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class CollectionView;
    QWidget* m_contentView;
    QString m_reuseIdentifier;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfItemsInSection(CollectionView* collectionView, int section) = 0;
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, int item) = 0;
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    virtual void didSelectItemAtIndexPath(CollectionView*, int item) { (void)item; }
};

// A grid of one section in a vertical flow: cells of one size, rows filled from the left with the
// spacing that spreads as many cells as fit over the width between the section insets, cells
// reused by identifier. Sizes are in points and may be fractional; frames are rounded at the end.
class CollectionView : public QScrollArea {
    Q_OBJECT
public:
    using CellFactory = std::function<CollectionViewCell*()>;

    explicit CollectionView(QWidget* parent = nullptr);

    void setDataSource(CollectionViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(CollectionViewDelegate* delegate) { m_delegate = delegate; }
    void registerClass(const QString& reuseIdentifier, CellFactory factory);
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const QString& reuseIdentifier, int item);

    void setItemSize(const QSizeF& size) { m_itemSize = size; }
    void setSectionInset(const QMarginsF& insets) { m_insets = insets; }
    void setMinimumLineSpacing(qreal spacing) { m_lineSpacing = spacing; }
    void setMinimumInteritemSpacing(qreal spacing) { m_itemSpacing = spacing; }

    void reloadData();
    CollectionViewCell* cellForItemAtIndexPath(int item) const { return m_visible.value(item); }
    QList<CollectionViewCell*> visibleCells() const { return m_visible.values(); }
    QRectF frameForItem(int item) const;
    qreal contentHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columns() const;

    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_delegate = nullptr;
    QHash<QString, CellFactory> m_factories;
    QHash<QString, QList<CollectionViewCell*>> m_reusable;
    QHash<int, CollectionViewCell*> m_visible;
    QWidget* m_content;
    QSizeF m_itemSize { 50, 50 };
    QMarginsF m_insets;
    qreal m_lineSpacing = 10;
    qreal m_itemSpacing = 10;
    int m_count = 0;
};

} // namespace platform
