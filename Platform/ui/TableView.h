#pragma once

#include "Platform/ui/Animation.h"
#include "Platform/ui/Palette.h"
#include "Platform/ui/TableViewCell.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform {

struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath indexPathForRow(int row, int section) { return IndexPath { section, row }; }
    auto operator<=>(const IndexPath&) const = default;
};

inline size_t qHash(const IndexPath& ip, size_t seed = 0)
{
    return qHashMulti(seed, ip.section, ip.row);
}

class TableView;

// What the table shows. A screen usually implements it together with TableViewDelegate.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView* tableView)
    {
        (void)tableView;
        return 1;
    }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    // A cell from TableView::dequeueReusableCell, or a new one.
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView* tableView, int section)
    {
        (void)tableView;
        (void)section;
        return {};
    }
    virtual QString titleForFooterInSection(TableView* tableView, int section)
    {
        (void)tableView;
        (void)section;
        return {};
    }
    // In several-choice editing, a row that may not be edited shows no check circle and ignores taps:
    // its choice is the owner's alone.
    virtual bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    // Swipe to delete: a row for which this answers true shows a delete button when swiped to the left,
    // and a tap on that button calls commitDeleteForRowAtIndexPath (the owner drops the row and reloads).
    virtual bool canSwipeToDeleteRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return false;
    }
    virtual void commitDeleteForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
};

// How the table looks and what happens on it; every method is optional. Heights of kAutomatic take
// the table's rowHeight / section header and footer heights (a section header or footer without a
// view or title has no height in the plain style).
class TableViewDelegate {
public:
    static constexpr int kAutomatic = -1;

    virtual ~TableViewDelegate() = default;
    virtual int heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return kAutomatic;
    }
    virtual int heightForHeaderInSection(TableView* tableView, int section)
    {
        (void)tableView;
        (void)section;
        return kAutomatic;
    }
    virtual int heightForFooterInSection(TableView* tableView, int section)
    {
        (void)tableView;
        (void)section;
        return kAutomatic;
    }
    // A view without a parent becomes the table's and goes at the next reload; a view that has a
    // parent stays its owner's to delete.
    virtual QWidget* viewForHeaderInSection(TableView* tableView, int section)
    {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual QWidget* viewForFooterInSection(TableView* tableView, int section)
    {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    virtual bool shouldHighlightRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return QStringLiteral("删除");
    }
    virtual void scrollViewDidScroll(TableView* tableView) { (void)tableView; }
    virtual void scrollViewWillBeginDragging(TableView* tableView) { (void)tableView; }
    virtual void scrollViewDidEndDragging(TableView* tableView, bool willDecelerate)
    {
        (void)tableView;
        (void)willDecelerate;
    }
};

// A vertically scrolling list of sections and rows. Only the rows on screen exist as cell widgets:
// a row that scrolls out gives its cell back to the reuse pool of its identifier, and the data
// source takes it again with dequeueReusableCell. Scrolls by wheel and by dragging, bouncing back at
// the ends. Content coordinates start at the top of the table header view; contentOffset is the
// content point shown at the table's top edge.
//
// A cell without a reuse identifier that came without a parent is the table's and is deleted when it
// leaves the screen; give a cell you keep yourself a parent first.
class TableView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPoint contentOffset READ contentOffset)
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };

    explicit TableView(Style style = Style::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    void setDataSource(TableViewDataSource* dataSource);
    void setDelegate(TableViewDelegate* delegate);
    TableViewDataSource* dataSource() const;
    TableViewDelegate* delegate() const;

    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    void setSectionHeaderHeight(int height);
    int sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionFooterHeight(int height);
    int sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSeparatorStyle(SeparatorStyle style);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorColor(const QColor& color);
    void setSeparatorInset(int left);
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    // The table takes the view over (its height is kept); the previous one is deleted.
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooter; }

    void reloadData();
    // The changes below follow a change the data source has already made. Only the rows and sections
    // named are asked for again, so their cost does not grow with the length of the list; one that
    // does not match the data source's counts reloads the whole table instead.
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths);
    void reloadSections(const QList<int>& sections);
    // Sections new at these indexes (of the table after the insertion); those after them move down.
    void insertSections(const QList<int>& sections);
    // The row at `from` now stands at `to` (an index path of the table after the move); its cell goes
    // with it as it is: reload the row to show what changed in it.
    void moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);

    // A cell waiting in the pool of that identifier, prepared for reuse; null when there is none.
    TableViewCell* dequeueReusableCell(const QString& identifier);
    // With a registered factory the table always hands out a cell.
    void registerCell(const QString& identifier, std::function<TableViewCell*()> factory);
    TableViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);
    // The two above for a cell class: registered under its kReuseIdentifier unless named otherwise.
    template <class Cell> Cell* dequeue(const IndexPath& indexPath)
    {
        return dequeue<Cell>(QString::fromLatin1(Cell::kReuseIdentifier), indexPath);
    }
    template <class Cell> Cell* dequeue(const QString& identifier, const IndexPath& indexPath)
    {
        return static_cast<Cell*>(dequeueReusableCell(identifier, indexPath));
    }
    // Null when no cell of that class waits: the data source makes one.
    template <class Cell> Cell* dequeue() { return dequeue<Cell>(QString::fromLatin1(Cell::kReuseIdentifier)); }
    template <class Cell> Cell* dequeue(const QString& identifier)
    {
        return qobject_cast<Cell*>(dequeueReusableCell(identifier));
    }

    int numberOfSections();
    int numberOfRowsInSection(int section);
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // `point` in the table's own coordinates.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPoint& point);
    // In content coordinates.
    QRect rectForRowAtIndexPath(const IndexPath& indexPath);
    QRect rectForHeaderInSection(int section);
    QRect rectForSection(int section);
    QWidget* headerViewForSection(int section) const;
    QWidget* footerViewForSection(int section) const;

    QPoint contentOffset() const { return m_offset; }
    void setContentOffset(const QPoint& offset, bool animated = false);
    QSize contentSize();
    void setContentInset(const QMargins& inset);
    QMargins contentInset() const { return m_inset; }
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool isDragging() const { return m_dragging; }

    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelection() const { return m_allowsSelection; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

    // Several-choice editing: with multiple selection during editing allowed, the table in editing
    // mode gives every editable row a check circle, a tap toggles the row's choice (didSelect or
    // didDeselect), and any number of rows stay chosen. A reload clears the choices, as ever.
    void setEditing(bool editing, bool animated = false);
    bool isEditing() const { return m_editing; }
    void setAllowsMultipleSelectionDuringEditing(bool allows);
    bool allowsMultipleSelectionDuringEditing() const { return m_multipleDuringEditing; }
    // The chosen rows, in order of index path.
    QList<IndexPath> indexPathsForSelectedRows() const;

    // What a left swipe on a row offers: the row slides aside for a red delete button. Any other touch
    // on the table, a scroll, a reload or the end of editing puts it back.
    void showDeleteButtonForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathShowingDeleteButton() const { return m_deleteRow; }
    QAbstractButton* deleteButton() const;
    void hideDeleteButton();

    // Cell widgets the table holds now: those on screen and those waiting for reuse.
    int liveCellCount() const;

    static constexpr int kDragThreshold = 6;
    static constexpr qint64 kScrollAnimationMs = 300;

signals:
    void contentOffsetChanged(const QPoint& offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct SectionLayout {
        int top = 0;
        int header = 0;
        int footer = 0;
        std::vector<int> rowEnds; // running sum of the row heights
        int rowsTop() const { return top + header; }
        int rowCount() const { return int(rowEnds.size()); }
        int rowsHeight() const { return rowEnds.empty() ? 0 : rowEnds.back(); }
        int bottom() const { return top + header + rowsHeight() + footer; }
        int rowTop(int row) const { return rowsTop() + (row > 0 ? rowEnds[size_t(row) - 1] : 0); }
        int rowHeight(int row) const { return rowEnds[size_t(row)] - (row > 0 ? rowEnds[size_t(row) - 1] : 0); }
    };
    struct Supplementary {
        QPointer<QWidget> view;
        bool owned = false;
    };

    void ensureLoaded();
    void computeLayout();
    // Asks the heights of one section (its top is left as it was).
    void measureSection(int section, SectionLayout& layout);
    // The tops of the sections from `first` on, and the content's height, after a change of heights.
    void restackFrom(size_t first);
    // Whether the data source still has the sections laid out, and these sections their rows.
    bool matchesDataSource(const std::vector<int>& sections);
    // The first section that reaches below content point y: the sections are laid out top to bottom.
    size_t firstSectionEndingBelow(int y) const;
    // Moves what the table keeps by index path (cells on screen, choices, the swiped and pressed row)
    // after rows or sections changed places.
    void remapIndexPaths(const std::function<IndexPath(const IndexPath&)>& newPath);
    void shiftSupplementary(int fromSection, int by);
    void layoutVisible();
    // Whether the section's header or footer view is on screen now.
    bool placeSupplementary(bool header, int section, const SectionLayout& s, int visTop, int visBottom);
    QWidget* supplementaryView(bool header, int section);
    void retireSupplementary();
    void recycle(TableViewCell* cell);
    void adopt(TableViewCell* cell);
    void configureSeparators(TableViewCell* cell, const IndexPath& ip);
    int minOffsetY() const;
    int maxOffsetY();
    void applyOffset(const QPoint& offset);
    void springBack();
    std::optional<IndexPath> rowAtContentY(int y) const;
    int automaticHeaderHeight(int section, bool header);

    Style m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_dataSourceObject;
    QPointer<QObject> m_delegateObject;
    bool m_dataSourceIsObject = false;
    bool m_delegateIsObject = false;

    int m_rowHeight = 44;
    int m_sectionHeaderHeight;
    int m_sectionFooterHeight;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = platform::palette::kSeparator;
    int m_separatorInset = 15;
    QColor m_background;
    // The table's header or footer slot takes a new view (the old one goes).
    void replaceTableAccessory(QPointer<QWidget>& slot, QWidget* view);
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;

    bool m_loaded = false;
    bool m_layingOut = false;
    std::vector<SectionLayout> m_sections;
    int m_contentHeight = 0;
    std::map<IndexPath, TableViewCell*> m_visible;
    QHash<QString, QList<TableViewCell*>> m_pool;
    QHash<QString, std::function<TableViewCell*()>> m_factories;
    std::map<int, Supplementary> m_headers;
    std::map<int, Supplementary> m_footers;
    // The header (true) and footer views on screen at the last layout: only those may need hiding.
    std::vector<std::pair<bool, int>> m_shownSupplementary;
    std::optional<IndexPath> m_selected;
    bool isChoosingSeveral() const { return m_editing && m_multipleDuringEditing; }
    bool isRowSelected(const IndexPath& ip) const
    {
        return isChoosingSeveral() ? m_chosen.count(ip) > 0 : m_selected == ip;
    }
    void applyEditing(TableViewCell* cell, const IndexPath& ip);
    bool m_editing = false;
    bool m_multipleDuringEditing = false;
    std::set<IndexPath> m_chosen;

    QPoint m_offset { 0, 0 };
    QMargins m_inset;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_allowsSelection = true;
    Animation::Id m_scrollAnimation = 0;

    // The touch in progress.
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_pressOffset;
    std::optional<IndexPath> m_pressedRow;
    // The touch began while a delete button showed: it only puts the row back.
    bool m_pressDismissedDelete = false;

    void placeDeleteButton();
    void commitDelete();
    std::optional<IndexPath> m_deleteRow;
    QPointer<QAbstractButton> m_deleteButton;
};

} // namespace platform
