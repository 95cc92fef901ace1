/*
 * Shows rows grouped in sections as a scrolling list, with live cells just for the rows on screen.
 * Heights come from the delegate or the defaults and are kept as cumulative sums per section, so a
 * position is found by binary search. layoutVisible compares the rows in the window with the cells
 * it has, pools those that left and asks the data source for the new ones. Scrolling moves the
 * offset and runs that layout again; edits patch the stored heights or fall back to a full
 * measure. The loaded flag makes loading lazy, and the laying-out flag keeps callbacks from
 * starting a second layout inside the first.
 */
#include "Platform/ui/TableView.h"

#include "Platform/ui/Palette.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>
#include <algorithm>

namespace platform {

namespace {
constexpr int kGroupedTitleHeight = 38;

// The label of a section title, when the delegate gives no view: plain headers are a grey bar with a
// bold title; grouped titles are small grey text against the group's edge.
class SectionTitleView final : public QWidget {
public:
    SectionTitleView(const QString& title, bool grouped, bool header)
        : m_label(new QLabel(this))
        , m_grouped(grouped)
        , m_header(header)
    {
        m_label->setTextFormat(Qt::PlainText);
        m_label->setText(grouped && header ? title.toUpper() : title);
        m_label->setWordWrap(grouped);
        QFont f;
        f.setPixelSize(grouped ? 13 : 14);
        f.setBold(!grouped);
        m_label->setFont(f);
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::WindowText, grouped ? platform::palette::kGroupedTitle : platform::palette::kBlack);
        m_label->setPalette(pal);
        // Mouse events pass through to the table, so a drag may begin on a title.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_grouped) {
            QPainter p(this);
            p.fillRect(rect(), platform::palette::kNavigationBar);
        }
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (!m_grouped) {
            m_label->setGeometry(15, 0, width() - 30, height());
            return;
        }
        // A header's text hangs 7 points above the bottom edge, next to its rows, and a footer's
        // starts 7 below the top. With height 38 and a 16-point label, a header's text starts at
        // 38 - 16 - 7 = 15.
        const int h = m_label->heightForWidth(width() - 30);
        m_label->setGeometry(15, m_header ? height() - h - 7 : 7, width() - 30, h);
    }

private:
    QLabel* m_label;
    bool m_grouped;
    bool m_header;
};

int clampInt(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}
} // namespace

TableView::TableView(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_sectionHeaderHeight(style == Style::Grouped ? 18 : 22)
    , m_sectionFooterHeight(style == Style::Grouped ? 18 : 22)
    , m_background(style == Style::Grouped ? platform::palette::kGroupedBackground : platform::palette::kWhite)
{
    // Qt does not clear the widget before painting, so paintEvent has to fill the whole rectangle
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TableView::~TableView()
{
    // The animation's callback uses this table, so it must not run on after destruction.
    Animation::stop(m_scrollAnimation);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    // A data source or delegate that is a QObject (the screen) may be gone before the table is.
    m_dataSourceObject = dynamic_cast<QObject*>(dataSource);
    // A null object pointer alone is ambiguous: the source may be no QObject at all, or one
    // already destroyed. This flag tells the two apart for dataSource(). A source that is no
    // QObject cannot be watched and must outlive its use here.
    m_dataSourceIsObject = m_dataSourceObject != nullptr;
    // A hidden table just goes stale; showEvent or the next query through ensureLoaded does the
    // loading.
    m_loaded = false;
    if (isVisible())
        reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
    m_loaded = false;
    if (isVisible())
        reloadData();
}

TableViewDataSource* TableView::dataSource() const
{
    return m_dataSource && (!m_dataSourceIsObject || m_dataSourceObject) ? m_dataSource : nullptr;
}

TableViewDelegate* TableView::delegate() const
{
    return m_delegate && (!m_delegateIsObject || m_delegateObject) ? m_delegate : nullptr;
}

void TableView::setRowHeight(int height)
{
    m_rowHeight = height;
    // Marks the heights stale without laying out. The next ensureLoaded does a full reload, which
    // also clears the selection.
    m_loaded = false;
}

void TableView::setSectionHeaderHeight(int height)
{
    m_sectionHeaderHeight = height;
    m_loaded = false;
}

void TableView::setSectionFooterHeight(int height)
{
    m_sectionFooterHeight = height;
    m_loaded = false;
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    // Cells on screen are updated now; the others get the current settings when layoutVisible
    // brings them in.
    for (const auto& [ip, cell] : m_visible)
        configureSeparators(cell, ip);
    update();
}

void TableView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    for (const auto& [ip, cell] : m_visible)
        configureSeparators(cell, ip);
    update();
}

void TableView::setSeparatorInset(int left)
{
    m_separatorInset = left;
    for (const auto& [ip, cell] : m_visible)
        configureSeparators(cell, ip);
    update();
}

void TableView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void TableView::setTableHeaderView(QWidget* view)
{
    replaceTableAccessory(m_tableHeader, view);
}

void TableView::setTableFooterView(QWidget* view)
{
    replaceTableAccessory(m_tableFooter, view);
    update();
}

void TableView::replaceTableAccessory(QPointer<QWidget>& slot, QWidget* view)
{
    // Setting the same view again must stop here, or the view would be deleted while still in use.
    // The table disposes of a view once it is replaced, so the caller should not keep using the
    // old one.
    if (view == slot)
        return;
    if (slot)
        slot->deleteLater();
    slot = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    // The view's height is part of the content height, so sections are stacked again. Before the
    // first load there is nothing to correct.
    if (m_loaded) {
        computeLayout();
        layoutVisible();
    }
}

void TableView::ensureLoaded()
{
    // While a layout runs, a callback may ask for counts or rectangles. It then gets the state
    // reached so far instead of starting a reload in the middle of it.
    if (!m_loaded && !m_layingOut)
        reloadData();
}

// Starts over: cells go back to the pool, section views are retired, the selection is cleared and
// heights are measured anew. The scroll position is kept as far as the new content allows.
void TableView::reloadData()
{
    // Set before any work, since maxOffsetY and layoutVisible call ensureLoaded and would
    // otherwise enter this method again.
    m_loaded = true;
    // Must come before the cells and sections are replaced, as it puts the shifted cell back using
    // the old row positions.
    hideDeleteButton();
    const auto visible = m_visible;
    m_visible.clear();
    for (const auto& [ip, cell] : visible)
        recycle(cell);
    retireSupplementary();
    m_selected.reset();
    m_chosen.clear();
    m_pressedRow.reset();
    computeLayout();
    // With no insets and a height of 400, an offset of 900 becomes 200 when the content shrinks to
    // 600.
    m_offset.setY(clampInt(m_offset.y(), minOffsetY(), std::max(minOffsetY(), maxOffsetY())));
    layoutVisible();
    update();
}

// Gives the named rows fresh cells and heights and leaves the selection alone. Their old cells go
// to the pool first, so layoutVisible finds those rows without a cell and asks the data source
// again.
void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths)
{
    if (!m_loaded) {
        reloadData();
        return;
    }
    for (const IndexPath& ip : indexPaths) {
        const auto it = m_visible.find(ip);
        if (it == m_visible.end())
            continue;
        TableViewCell* cell = it->second;
        m_visible.erase(it);
        recycle(cell);
    }
    std::vector<int> sections;
    for (const IndexPath& ip : indexPaths)
        sections.push_back(ip.section);
    // Patching heights is valid just while the counts still agree with the data source; otherwise
    // the whole table is measured.
    if (!matchesDataSource(sections)) {
        computeLayout();
        layoutVisible();
        return;
    }
    // Only the heights of the rows named are asked again; those below them move by the difference.
    TableViewDelegate* d = delegate();
    m_layingOut = true;
    // The section count stands for "nothing moved"; it is lowered to the first section whose
    // height changed, from which the stacking is redone.
    size_t firstMoved = m_sections.size();
    for (const IndexPath& ip : indexPaths) {
        SectionLayout& sec = m_sections[size_t(ip.section)];
        if (ip.row < 0 || ip.row >= sec.rowCount())
            continue;
        const int asked = d ? d->heightForRowAtIndexPath(this, ip) : TableViewDelegate::kAutomatic;
        const int delta = (asked >= 0 ? asked : m_rowHeight) - sec.rowHeight(ip.row);
        if (delta == 0)
            continue;
        // Ends are cumulative, so the change carries to the rows below. With ends 44, 88, 132 and
        // row 1 growing from 44 to 60, the difference 16 gives 44, 104, 148.
        for (size_t r = size_t(ip.row); r < sec.rowEnds.size(); ++r)
            sec.rowEnds[r] += delta;
        firstMoved = std::min(firstMoved, size_t(ip.section));
    }
    m_layingOut = false;
    if (firstMoved < m_sections.size())
        restackFrom(firstMoved);
    layoutVisible();
}

void TableView::reloadSections(const QList<int>& sections)
{
    if (!m_loaded) {
        reloadData();
        return;
    }
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (sections.contains(it->first.section)) {
            TableViewCell* cell = it->second;
            it = m_visible.erase(it);
            recycle(cell);
        } else {
            ++it;
        }
    }
    for (int s : sections) {
        for (auto* map : { &m_headers, &m_footers }) {
            const auto it = map->find(s);
            if (it == map->end())
                continue;
            // Dropping the entry makes placeSupplementary ask for the view again. A view the table
            // does not own is hidden but never deleted.
            if (it->second.view) {
                it->second.view->hide();
                if (it->second.owned)
                    it->second.view->deleteLater();
            }
            map->erase(it);
        }
    }
    // The empty list compares the number of sections alone; row counts may differ here, because
    // the named sections are measured again below.
    if (!matchesDataSource({})) {
        computeLayout();
        layoutVisible();
        return;
    }
    m_layingOut = true;
    size_t first = m_sections.size();
    for (int s : sections) {
        if (s < 0 || s >= int(m_sections.size()))
            continue;
        measureSection(s, m_sections[size_t(s)]);
        first = std::min(first, size_t(s));
    }
    m_layingOut = false;
    if (first < m_sections.size())
        restackFrom(first);
    layoutVisible();
}

// The indexes are positions in the table as it stands after the insertion, and the data source
// must already report the new sections. Existing cells, section views and the selection are
// renumbered, not rebuilt.
void TableView::insertSections(const QList<int>& sections)
{
    if (!m_loaded) {
        reloadData();
        return;
    }
    std::vector<int> at(sections.begin(), sections.end());
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    if (at.empty())
        return;
    TableViewDataSource* ds = dataSource();
    const int total = ds ? std::max(0, ds->numberOfSectionsInTableView(this)) : 0;
    // The old count plus the inserted ones must give the new total: 3 sections with 1 and 3
    // inserted need a data source that reports 5. Anything else means the indexes cannot be
    // matched, and a full reload takes over.
    if (at.front() < 0 || at.back() >= total || m_sections.size() + at.size() != size_t(total)) {
        reloadData();
        return;
    }
    // In ascending order each index is already where the section stands among those inserted before it.
    for (const int s : at) {
        m_sections.insert(m_sections.begin() + s, SectionLayout {});
        remapIndexPaths([s](const IndexPath& ip) {
            return ip.section >= s ? IndexPath { ip.section + 1, ip.row } : ip;
        });
        shiftSupplementary(s, 1);
    }
    // Measured after the last insertion, since the data source and delegate are asked by final
    // index. Until then the new sections are empty placeholders.
    m_layingOut = true;
    for (const int s : at)
        measureSection(s, m_sections[size_t(s)]);
    m_layingOut = false;
    restackFrom(size_t(at.front()));
    layoutVisible();
    update();
}

// The row takes its height and its cell along, so neither is asked for again. The target is the
// position after the row has been taken out of its old place. Rows or sections out of range leave
// the table unchanged.
void TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to)
{
    if (!m_loaded) {
        reloadData();
        return;
    }
    const int sections = int(m_sections.size());
    if (from == to || from.section < 0 || from.section >= sections || to.section < 0 || to.section >= sections)
        return;
    SectionLayout& source = m_sections[size_t(from.section)];
    if (from.row < 0 || from.row >= source.rowCount())
        return;
    // Within one section the row itself no longer counts. In a section of 5 rows the last target
    // is 4; moving in from another section allows 5, which appends.
    const int targetRows = m_sections[size_t(to.section)].rowCount() - (from.section == to.section ? 1 : 0);
    if (to.row < 0 || to.row > targetRows)
        return;
    // Taking the row out and putting it in both adjust the sums. With ends 40, 90, 150, moving row
    // 0 to 2 first leaves 50, 110; the row is then inserted with end 110 + 40 = 150.
    const int h = source.rowHeight(from.row);
    for (size_t r = size_t(from.row) + 1; r < source.rowEnds.size(); ++r)
        source.rowEnds[r] -= h;
    source.rowEnds.erase(source.rowEnds.begin() + from.row);
    SectionLayout& target = m_sections[size_t(to.section)];
    const int above = to.row > 0 ? target.rowEnds[size_t(to.row) - 1] : 0;
    target.rowEnds.insert(target.rowEnds.begin() + to.row, above + h);
    for (size_t r = size_t(to.row) + 1; r < target.rowEnds.size(); ++r)
        target.rowEnds[r] += h;
    // A move within one section leaves its total height alone, so the sections below stay put.
    if (from.section != to.section)
        restackFrom(size_t(std::min(from.section, to.section)));
    // The two shifts follow the removal and then the insertion, in that order. Moving row 0 to 2,
    // old row 2 becomes 1 and stays there, while old row 3 becomes 2 and then 3 again.
    remapIndexPaths([from, to](const IndexPath& ip) {
        if (ip == from)
            return to;
        IndexPath moved = ip;
        if (moved.section == from.section && moved.row > from.row)
            --moved.row;
        if (moved.section == to.section && moved.row >= to.row)
            ++moved.row;
        return moved;
    });
    // A cell's hairlines depend on where in its section it stands.
    for (const auto& [ip, cell] : m_visible)
        configureSeparators(cell, ip);
    layoutVisible();
    update();
}

// Tells whether the stored layout still has the data source's section count, and its row counts
// for the sections given; indexes out of range are passed over. Without a data source just an
// empty layout matches.
bool TableView::matchesDataSource(const std::vector<int>& sections)
{
    TableViewDataSource* ds = dataSource();
    if (!ds)
        return m_sections.empty();
    m_layingOut = true;
    bool same = std::max(0, ds->numberOfSectionsInTableView(this)) == int(m_sections.size());
    for (const int s : sections) {
        if (!same)
            break;
        if (s >= 0 && s < int(m_sections.size()))
            same = std::max(0, ds->numberOfRowsInSection(this, s)) == m_sections[size_t(s)].rowCount();
    }
    m_layingOut = false;
    return same;
}

// Renames rows in each place that remembers one: visible cells, chosen rows, the selection, the
// delete button's row and the pressed row. The mapping must keep paths distinct, because emplace
// drops a second cell that lands on a taken path. A new field holding an index path belongs here
// too.
void TableView::remapIndexPaths(const std::function<IndexPath(const IndexPath&)>& newPath)
{
    std::map<IndexPath, TableViewCell*> visible;
    for (const auto& [ip, cell] : m_visible)
        visible.emplace(newPath(ip), cell);
    m_visible = std::move(visible);
    std::set<IndexPath> chosen;
    for (const IndexPath& ip : m_chosen)
        chosen.insert(newPath(ip));
    m_chosen = std::move(chosen);
    for (std::optional<IndexPath>* kept : { &m_selected, &m_deleteRow, &m_pressedRow })
        if (*kept)
            *kept = newPath(**kept);
}

// Moves the entries of later sections to their new numbers, keeping their widgets. The list of
// shown views is renumbered too, or the next layout would hide the wrong ones.
void TableView::shiftSupplementary(int fromSection, int by)
{
    for (auto* map : { &m_headers, &m_footers }) {
        if (map->lower_bound(fromSection) == map->end())
            continue;
        std::map<int, Supplementary> shifted;
        for (auto& [section, sup] : *map)
            shifted.emplace(section >= fromSection ? section + by : section, std::move(sup));
        *map = std::move(shifted);
    }
    for (auto& [header, section] : m_shownSupplementary)
        if (section >= fromSection)
            section += by;
}

// Hands out a pooled cell, last in first out, and takes it off the pool. The result is null when
// none is waiting, and the caller then makes its own.
TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->isEmpty())
        return nullptr;
    TableViewCell* cell = it->takeLast();
    cell->prepareForReuse();
    return cell;
}

void TableView::registerCell(const QString& identifier, std::function<TableViewCell*()> factory)
{
    m_factories.insert(identifier, std::move(factory));
}

// Falls back to the registered factory when the pool is empty, and returns null if there is none
// for the identifier.
TableViewCell* TableView::dequeueReusableCell(const QString& identifier, const IndexPath& indexPath)
{
    (void)indexPath;
    if (TableViewCell* cell = dequeueReusableCell(identifier))
        return cell;
    const auto it = m_factories.constFind(identifier);
    if (it == m_factories.constEnd() || !*it)
        return nullptr;
    return (*it)();
}

int TableView::numberOfSections()
{
    ensureLoaded();
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    return section >= 0 && section < int(m_sections.size()) ? m_sections[size_t(section)].rowCount() : 0;
}

// Null for a row without a cell on screen, so callers have to test the result.
TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    const auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> out;
    for (const auto& [ip, cell] : m_visible)
        out << cell;
    return out;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> out;
    for (const auto& [ip, cell] : m_visible)
        out << ip;
    return out;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (const auto& [ip, c] : m_visible)
        if (c == cell)
            return ip;
    return std::nullopt;
}

// Sections are stacked from top to bottom, which lets this halve the range. The result equals the
// section count when y lies below them all.
size_t TableView::firstSectionEndingBelow(int y) const
{
    return size_t(std::partition_point(m_sections.begin(), m_sections.end(), [y](const SectionLayout& s) {
        return s.bottom() <= y;
    }) - m_sections.begin());
}

std::optional<IndexPath> TableView::rowAtContentY(int y) const
{
    // The rows' ends grow from section to section as their tops do.
    const auto found = std::partition_point(m_sections.begin(), m_sections.end(),
        [y](const SectionLayout& s) { return s.rowsTop() + s.rowsHeight() <= y; });
    // A position in a header, a footer or beyond the sections belongs to no row.
    if (found == m_sections.end() || y < found->rowsTop())
        return std::nullopt;
    // The first end beyond y is the row hit, so an edge belongs to the row below it: with ends 44
    // and 88, y = 44 gives row 1. Rows of height zero are skipped, since their end equals the one
    // before.
    const auto it = std::upper_bound(found->rowEnds.begin(), found->rowEnds.end(), y - found->rowsTop());
    if (it == found->rowEnds.end())
        return std::nullopt;
    return IndexPath { int(found - m_sections.begin()), int(it - found->rowEnds.begin()) };
}

// Takes a point in the widget and adds the scroll offset to get a content position. Just the
// height matters; x is ignored.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPoint& point)
{
    ensureLoaded();
    return rowAtContentY(point.y() + m_offset.y());
}

// The rectangle is in content coordinates, without the scroll offset taken off. It is null for a
// row that does not exist, which scrollToRowAtIndexPath tests for.
QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    if (indexPath.section < 0 || indexPath.section >= int(m_sections.size()))
        return {};
    const SectionLayout& s = m_sections[size_t(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= s.rowCount())
        return {};
    return QRect(0, s.rowTop(indexPath.row), width(), s.rowHeight(indexPath.row));
}

QRect TableView::rectForHeaderInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    const SectionLayout& s = m_sections[size_t(section)];
    return QRect(0, s.top, width(), s.header);
}

QRect TableView::rectForSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    const SectionLayout& s = m_sections[size_t(section)];
    return QRect(0, s.top, width(), s.bottom() - s.top);
}

QWidget* TableView::headerViewForSection(int section) const
{
    const auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second.view.data();
}

QWidget* TableView::footerViewForSection(int section) const
{
    const auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second.view.data();
}

QSize TableView::contentSize()
{
    ensureLoaded();
    return QSize(width(), m_contentHeight);
}

void TableView::setContentInset(const QMargins& inset)
{
    m_inset = inset;
    layoutVisible();
}

// A top inset lets the content rest below the upper edge: an inset of 64 makes the smallest offset
// -64.
int TableView::minOffsetY() const
{
    return -m_inset.top();
}

int TableView::maxOffsetY()
{
    ensureLoaded();
    // Content shorter than the view leaves a single resting place instead of a range. With a top
    // inset of 64, content 300 and height 500, the plain difference is -200, so the result is -64.
    return std::max(minOffsetY(), m_contentHeight + m_inset.bottom() - height());
}

// A new target replaces a running animation, so two never pull at the offset together. The offset
// is not limited here; callers that need it in range clamp it first.
void TableView::setContentOffset(const QPoint& offset, bool animated)
{
    Animation::stop(m_scrollAnimation);
    m_scrollAnimation = 0;
    if (!animated) {
        applyOffset(offset);
        return;
    }
    const QPoint from = m_offset;
    m_scrollAnimation = Animation::run(
        this, kScrollAnimationMs, [this, from, offset](double t) { applyOffset(from + (offset - from) * t); });
}

// Scrolling by wheel, drag or animation passes through here. The layout is done before the signal
// and the delegate call, so listeners see the cells of the new position. An unchanged offset
// notifies nobody.
void TableView::applyOffset(const QPoint& offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    layoutVisible();
    update();
    emit contentOffsetChanged(m_offset);
    if (TableViewDelegate* d = delegate())
        d->scrollViewDidScroll(this);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    const QRect r = rectForRowAtIndexPath(indexPath);
    if (r.isNull())
        return;
    // The row is placed within the band left between the insets, not the whole widget.
    const int viewTop = m_offset.y() + m_inset.top();
    const int viewHeight = height() - m_inset.top() - m_inset.bottom();
    int y = m_offset.y();
    switch (position) {
    case ScrollPosition::Top:
        y = r.top() - m_inset.top();
        break;
    case ScrollPosition::Middle:
        y = r.center().y() - viewHeight / 2 - m_inset.top();
        break;
    case ScrollPosition::Bottom:
        // QRect's bottom is one less than top plus height, hence the + 1. Without insets, a row
        // from 480 to 524 in a view 400 high gives 524 - 400 = 124.
        y = r.bottom() + 1 - viewHeight - m_inset.top();
        break;
    case ScrollPosition::None:
        // Only as far as needed to bring the row fully on screen.
        if (r.top() < viewTop)
            y = r.top() - m_inset.top();
        else if (r.bottom() + 1 > viewTop + viewHeight)
            y = r.bottom() + 1 - viewHeight - m_inset.top();
        break;
    }
    // Rows near either end cannot always reach the wanted place; the offset stops at the end of
    // the content.
    y = clampInt(y, minOffsetY(), maxOffsetY());
    setContentOffset(QPoint(m_offset.x(), y), animated);
}

void TableView::setEditing(bool editing, bool animated)
{
    (void)animated;
    // Done even when the mode does not change, so setEditing(false) also closes a delete button
    // opened by a swipe.
    if (!editing)
        hideDeleteButton();
    if (m_editing == editing)
        return;
    m_editing = editing;
    // Chosen rows belong to one editing session and are dropped on entering and on leaving; the
    // cells' selected look is refreshed to match.
    m_chosen.clear();
    for (const auto& [ip, cell] : m_visible) {
        applyEditing(cell, ip);
        cell->setSelected(isRowSelected(ip));
    }
}

void TableView::setAllowsMultipleSelectionDuringEditing(bool allows)
{
    m_multipleDuringEditing = allows;
    for (const auto& [ip, cell] : m_visible)
        applyEditing(cell, ip);
}

QList<IndexPath> TableView::indexPathsForSelectedRows() const
{
    if (isChoosingSeveral())
        return QList<IndexPath>(m_chosen.begin(), m_chosen.end());
    return m_selected ? QList<IndexPath> { *m_selected } : QList<IndexPath> {};
}

// A cell enters its editing state while several rows can be chosen and the data source allows that
// row. Without a data source no row is refused.
void TableView::applyEditing(TableViewCell* cell, const IndexPath& ip)
{
    TableViewDataSource* ds = dataSource();
    cell->setEditing(isChoosingSeveral() && (!ds || ds->canEditRowAtIndexPath(this, ip)));
}

// While several rows can be chosen the row joins the set; otherwise it replaces the single
// selection and the old cell is unmarked. The delegate is not told, as mouseReleaseEvent reports
// taps itself. A row off screen is remembered and marked once its cell appears.
void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position)
{
    if (isChoosingSeveral()) {
        m_chosen.insert(indexPath);
        if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
            cell->setSelected(true, animated);
        if (position != ScrollPosition::None)
            scrollToRowAtIndexPath(indexPath, position, animated);
        return;
    }
    if (m_selected && *m_selected != indexPath)
        if (TableViewCell* old = cellForRowAtIndexPath(*m_selected))
            old->setSelected(false, animated);
    m_selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
    // Both records are cleared, whichever mode the row was selected in; removing one that is
    // absent does nothing.
    m_chosen.erase(indexPath);
    if (m_selected == indexPath)
        m_selected.reset();
}

int TableView::liveCellCount() const
{
    // Pooled cells stay hidden children of the table and are counted as well as the visible ones.
    return int(findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly).size());
}

// A height of zero or more from the delegate settles it, and a negative one means automatic. After
// that the title and the style decide.
int TableView::automaticHeaderHeight(int section, bool header)
{
    TableViewDataSource* ds = dataSource();
    TableViewDelegate* d = delegate();
    const int asked = d
        ? (header ? d->heightForHeaderInSection(this, section) : d->heightForFooterInSection(this, section))
        : TableViewDelegate::kAutomatic;
    if (asked >= 0)
        return asked;
    const QString title = ds
        ? (header ? ds->titleForHeaderInSection(this, section) : ds->titleForFooterInSection(this, section))
        : QString();
    // By default a titled grouped header gets 38 and a titled footer max(18, 30) = 30. Without
    // titles, the first header gets 35 and other headers and footers 18, which makes the gaps
    // between groups.
    if (m_style == Style::Grouped) {
        if (!title.isEmpty())
            return header ? kGroupedTitleHeight : std::max(m_sectionFooterHeight, 30);
        if (header && section == 0)
            return 35;
        return header ? m_sectionHeaderHeight : m_sectionFooterHeight;
    }
    // A plain section has a header bar only when it has something to show in it. Asking for the view
    // here would make it before it is needed; a delegate that gives views gives their heights too.
    return title.isEmpty() ? 0 : (header ? m_sectionHeaderHeight : m_sectionFooterHeight);
}

// Measures the whole table, which asks the delegate for the height of each row. Measuring comes
// before stacking, since a section's top depends on the heights of those above it.
void TableView::computeLayout()
{
    m_layingOut = true;
    m_sections.clear();
    TableViewDataSource* ds = dataSource();
    const int sections = ds ? std::max(0, ds->numberOfSectionsInTableView(this)) : 0;
    m_sections.resize(size_t(sections));
    for (int s = 0; s < sections; ++s)
        measureSection(s, m_sections[size_t(s)]);
    restackFrom(0);
    m_layingOut = false;
}

// Fills in the section's own sizes but not its top, so restackFrom has to follow. Row heights are
// stored as running ends: 44, 60, 44 become 44, 104, 148, which gives rowAtContentY and
// layoutVisible a sorted list to search.
void TableView::measureSection(int section, SectionLayout& layout)
{
    TableViewDataSource* ds = dataSource();
    TableViewDelegate* d = delegate();
    layout.header = std::max(0, automaticHeaderHeight(section, true));
    const int rows = ds ? std::max(0, ds->numberOfRowsInSection(this, section)) : 0;
    layout.rowEnds.resize(size_t(rows));
    int sum = 0;
    for (int r = 0; r < rows; ++r) {
        const int asked
            = d ? d->heightForRowAtIndexPath(this, IndexPath { section, r }) : TableViewDelegate::kAutomatic;
        sum += asked >= 0 ? asked : m_rowHeight;
        layout.rowEnds[size_t(r)] = sum;
    }
    layout.footer = std::max(0, automaticHeaderHeight(section, false));
}

// Sets the tops from the given section down; those above must already be right. From 0 it starts
// under the table header: a header of 100 and sections of 200 and 300 give tops 100 and 300 and a
// content height of 600 plus the table footer.
void TableView::restackFrom(size_t first)
{
    int y = first > 0 && first <= m_sections.size() ? m_sections[first - 1].bottom()
                                                    : (m_tableHeader ? m_tableHeader->height() : 0);
    for (size_t s = first; s < m_sections.size(); ++s) {
        m_sections[s].top = y;
        y = m_sections[s].bottom();
    }
    m_contentHeight = y + (m_tableFooter ? m_tableFooter->height() : 0);
}

void TableView::adopt(TableViewCell* cell)
{
    // Ownership is settled at the first adoption, because the cell becomes a child of the table
    // below and its parent tells nothing afterwards. A cell that came without a parent is the
    // table's to delete.
    if (!cell->m_adopted) {
        cell->m_adopted = true;
        cell->m_ownedByTable = cell->parentWidget() == nullptr;
    }
    cell->m_tableView = this;
    if (cell->parentWidget() != this)
        cell->setParent(this);
    // A data source may hand out a cell it keeps itself for one row after another.
    const auto it = m_pool.find(cell->reuseIdentifier());
    if (it != m_pool.end())
        it->removeAll(cell);
    // A cell can stand for one row at a time, so its former row loses it.
    for (auto v = m_visible.begin(); v != m_visible.end(); ++v)
        if (v->second == cell) {
            m_visible.erase(v);
            break;
        }
}

void TableView::recycle(TableViewCell* cell)
{
    if (!cell)
        return;
    cell->setHighlighted(false);
    cell->hide();
    // Cells with an identifier wait in the pool, which the contains test keeps free of repeats.
    // Without one a cell cannot be found again, so it is deleted if the table owns it and
    // otherwise just left hidden.
    if (!cell->reuseIdentifier().isEmpty()) {
        QList<TableViewCell*>& pool = m_pool[cell->reuseIdentifier()];
        if (!pool.contains(cell))
            pool.append(cell);
        return;
    }
    if (cell->m_ownedByTable)
        cell->deleteLater();
}

void TableView::configureSeparators(TableViewCell* cell, const IndexPath& ip)
{
    if (m_separatorStyle == SeparatorStyle::None) {
        cell->setSeparators(false, m_separatorInset, false, m_separatorColor);
        return;
    }
    const SectionLayout& s = m_sections[size_t(ip.section)];
    // In a grouped table the last row's line has no inset, closing the group from edge to edge,
    // and the first row gets an extra one. A section with a single row has both.
    const bool last = ip.row == s.rowCount() - 1;
    if (m_style == Style::Grouped)
        cell->setSeparators(true, last ? 0 : m_separatorInset, ip.row == 0, m_separatorColor);
    else
        cell->setSeparators(true, m_separatorInset, false, m_separatorColor);
}

// Brings the widgets in line with the offset and the stored heights. Rows come first, then the
// delete button, section views and table header and footer. The order matters, as raise and lower
// settle what covers what.
void TableView::layoutVisible()
{
    // Callbacks made below may scroll or change the table; a layout asked for then is dropped.
    if (m_layingOut)
        return;
    ensureLoaded();
    m_layingOut = true;
    TableViewDataSource* ds = dataSource();
    const int visTop = m_offset.y();
    const int visBottom = m_offset.y() + height();

    // Which rows are on screen: from the first section that reaches the screen, found by halving.
    const size_t firstOnScreen = firstSectionEndingBelow(visTop);
    std::vector<IndexPath> wanted;
    for (size_t si = firstOnScreen; si < m_sections.size(); ++si) {
        const SectionLayout& s = m_sections[si];
        if (s.top >= visBottom)
            break;
        if (s.rowCount() == 0)
            continue;
        // Finds the first row whose end lies below the upper edge. With ends 44, 88, 132 and the
        // edge 50 points into the rows, that is row 1. For a section starting lower the value is
        // negative and the search gives row 0.
        auto it = std::upper_bound(s.rowEnds.begin(), s.rowEnds.end(), visTop - s.rowsTop());
        for (int r = int(it - s.rowEnds.begin()); r < s.rowCount(); ++r) {
            if (s.rowTop(r) >= visBottom)
                break;
            // Rows of height zero never get a cell.
            if (s.rowHeight(r) > 0)
                wanted.push_back(IndexPath { int(si), r });
        }
    }

    // Rows gone from the screen give their cells back first, so the new rows can take them.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        // The wanted rows were gathered in ascending order, which binary_search requires.
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            TableViewCell* cell = it->second;
            it = m_visible.erase(it);
            recycle(cell);
        } else {
            ++it;
        }
    }

    for (const IndexPath& ip : wanted) {
        const SectionLayout& s = m_sections[size_t(ip.section)];
        TableViewCell* cell = nullptr;
        const auto found = m_visible.find(ip);
        if (found != m_visible.end()) {
            cell = found->second;
        } else if (ds) {
            cell = ds->cellForRowAtIndexPath(this, ip);
            // A null cell leaves the row blank, and the data source is asked again at the next
            // layout.
            if (!cell)
                continue;
            // Must come before the cell is entered under its row, because adopt removes the entry
            // it finds for that cell.
            adopt(cell);
            m_visible[ip] = cell;
            applyEditing(cell, ip);
            cell->setSelected(isRowSelected(ip));
            configureSeparators(cell, ip);
            cell->setGeometry(0, s.rowTop(ip.row) - m_offset.y(), width(), s.rowHeight(ip.row));
            // The delegate is called when position, selection and separators are set but the cell
            // is not yet shown, so its changes have the last word.
            if (TableViewDelegate* d = delegate())
                d->willDisplayCell(this, cell, ip);
            cell->show();
            // New cells go beneath the section views and the delete button.
            cell->lower();
            continue;
        }
        if (cell)
            cell->setGeometry(0, s.rowTop(ip.row) - m_offset.y(), width(), s.rowHeight(ip.row));
    }
    // The loop above puts the cells at x = 0, so the row with the delete button has to be shifted
    // again in each layout.
    placeDeleteButton();

    // A header or footer is on screen only where its section is; of the others, only those shown at
    // the last layout need hiding.
    std::vector<std::pair<bool, int>> shown;
    for (size_t si = firstOnScreen; si < m_sections.size() && m_sections[si].top < visBottom; ++si) {
        const SectionLayout& s = m_sections[si];
        for (const bool header : { true, false })
            if (placeSupplementary(header, int(si), s, visTop, visBottom))
                shown.emplace_back(header, int(si));
    }
    for (const auto& [header, section] : m_shownSupplementary) {
        if (std::find(shown.begin(), shown.end(), std::pair { header, section }) != shown.end())
            continue;
        const auto& map = header ? m_headers : m_footers;
        const auto it = map.find(section);
        if (it != map.end() && it->second.view)
            it->second.view->hide();
    }
    m_shownSupplementary = std::move(shown);
    if (m_tableHeader)
        m_tableHeader->setGeometry(0, -m_offset.y(), width(), m_tableHeader->height());
    if (m_tableFooter)
        m_tableFooter->setGeometry(
            0, m_contentHeight - m_tableFooter->height() - m_offset.y(), width(), m_tableFooter->height());
    m_layingOut = false;
}

// Asks for a section's view when it is first needed and remembers the answer, even if there is
// none, so scrolling does not repeat the question. The delegate's view comes first, then a title
// from the data source. The entry lasts until the section or the table is reloaded.
QWidget* TableView::supplementaryView(bool header, int section)
{
    auto& map = header ? m_headers : m_footers;
    const auto it = map.find(section);
    if (it != map.end())
        return it->second.view;
    QWidget* view = nullptr;
    bool owned = false;
    if (TableViewDelegate* d = delegate())
        view = header ? d->viewForHeaderInSection(this, section) : d->viewForFooterInSection(this, section);
    if (view) {
        // The same rule as for cells: a view without a parent becomes the table's to delete. It
        // has to be read before setParent below.
        owned = view->parentWidget() == nullptr;
    } else if (TableViewDataSource* ds = dataSource()) {
        const QString title
            = header ? ds->titleForHeaderInSection(this, section) : ds->titleForFooterInSection(this, section);
        if (!title.isEmpty()) {
            view = new SectionTitleView(title, m_style == Style::Grouped, header);
            owned = true;
        }
    }
    if (view && view->parentWidget() != this)
        view->setParent(this);
    map[section] = Supplementary { view, owned };
    return view;
}

// Places one header or footer and returns whether it is shown. For a plain section from 100 to 400
// with a header of 22 and no inset, scrolling to 250 holds the header at 250; at 390 it is stopped
// at 400 - 22 = 378, so its upper 12 points are already pushed out.
bool TableView::placeSupplementary(bool header, int section, const SectionLayout& s, int visTop, int visBottom)
{
    const int h = header ? s.header : s.footer;
    int y = header ? s.top : s.bottom() - s.footer;
    // Plain headers stay at the top while their section scrolls under them, until the next one
    // pushes them away.
    if (header && m_style == Style::Plain && h > 0)
        y = std::min(std::max(y, visTop + m_inset.top()), s.bottom() - h);
    const bool onScreen = h > 0 && y + h > visTop && y < visBottom;
    if (!onScreen) {
        auto& map = header ? m_headers : m_footers;
        const auto it = map.find(section);
        if (it != map.end() && it->second.view)
            it->second.view->hide();
        return false;
    }
    // Reached just for a section view on screen, so those further down are not created until
    // scrolled to.
    QWidget* view = supplementaryView(header, section);
    if (!view)
        return false;
    view->setGeometry(0, y - m_offset.y(), width(), h);
    view->show();
    view->raise();
    return true;
}

// Forgets the section views so they are asked for again. Those the table owns are deleted later,
// not at once; the others are hidden and left to their owner.
void TableView::retireSupplementary()
{
    for (auto* map : { &m_headers, &m_footers }) {
        for (auto& [section, sup] : *map) {
            if (!sup.view)
                continue;
            sup.view->hide();
            if (sup.owned)
                sup.view->deleteLater();
        }
        map->clear();
    }
    m_shownSupplementary.clear();
}

void TableView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    // A plain table fills the space under its last row with empty rows' hairlines, as the phone does,
    // unless a footer view closes it.
    if (m_style != Style::Plain || m_separatorStyle == SeparatorStyle::None || m_tableFooter || m_rowHeight <= 0)
        return;
    p.setPen(m_separatorColor);
    int y = m_contentHeight - m_offset.y();
    if (y < 0)
        return;
    // The lines carry on at the default row height from the end of the content. With content
    // ending at 100 and rows of 44, the first is drawn at 143 and the next at 187.
    for (y += m_rowHeight; y <= height() + m_rowHeight; y += m_rowHeight)
        p.drawLine(m_separatorInset, y - 1, width(), y - 1);
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_loaded)
        return;
    for (const auto& [ip, cell] : m_visible)
        cell->resize(width(), cell->height());
    layoutVisible();
}

void TableView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first load waits until the table is shown, when its size is more likely to be final; a
    // query may have loaded it earlier.
    if (!m_loaded)
        reloadData();
}

void TableView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    // Devices that report pixels are followed exactly. Others report angles, where a usual wheel
    // notch of 120 moves the content by 60. The result is clamped, so the wheel has no bounce.
    const int dy = !event->pixelDelta().isNull() ? event->pixelDelta().y() : event->angleDelta().y() / 2;
    const int y = clampInt(m_offset.y() - dy, minOffsetY(), maxOffsetY());
    Animation::stop(m_scrollAnimation);
    applyOffset(QPoint(m_offset.x(), y));
    event->accept();
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    Animation::stop(m_scrollAnimation);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    // A press while a delete button is open just closes it. The flag stays set until release, so
    // the same gesture neither scrolls nor selects.
    m_pressDismissedDelete = m_deleteRow.has_value();
    if (m_pressDismissedDelete) {
        hideDeleteButton();
        m_pressedRow.reset();
        event->accept();
        return;
    }
    // Dragging is measured from the offset and point at the press, not from the previous move, so
    // rounding does not build up.
    m_pressOffset = m_offset;
    m_pressedRow = indexPathForRowAtPoint(m_pressPos);
    if (m_pressedRow && m_allowsSelection) {
        TableViewDelegate* d = delegate();
        TableViewCell* cell = cellForRowAtIndexPath(*m_pressedRow);
        if (cell && cell->selectionStyle() != TableViewCell::SelectionStyle::None
            && (!d || d->shouldHighlightRowAtIndexPath(this, *m_pressedRow)))
            cell->setHighlighted(true);
    }
    event->accept();
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int dy = pos.y() - m_pressPos.y();
    const int dx = pos.x() - m_pressPos.x();
    // A swipe has to go left by more than twice the drag threshold and further sideways than up or
    // down. It is tested before scrolling starts; once a drag has begun it can no longer become a
    // swipe.
    if (!m_dragging && m_pressedRow && dx < -2 * kDragThreshold && -dx > std::abs(dy)) {
        TableViewDataSource* ds = dataSource();
        if (ds && !m_editing && ds->canSwipeToDeleteRowAtIndexPath(this, *m_pressedRow)) {
            const IndexPath row = *m_pressedRow;
            if (TableViewCell* cell = cellForRowAtIndexPath(row))
                cell->setHighlighted(false);
            m_pressedRow.reset();
            // Sets the flag used for a dismissing press, so the rest of the swipe and its release
            // do nothing more.
            m_pressDismissedDelete = true;
            showDeleteButtonForRowAtIndexPath(row);
            event->accept();
            return;
        }
    }
    if (m_pressDismissedDelete) {
        event->accept();
        return;
    }
    if (!m_dragging && m_scrollEnabled && std::abs(dy) > kDragThreshold) {
        m_dragging = true;
        if (m_pressedRow)
            if (TableViewCell* cell = cellForRowAtIndexPath(*m_pressedRow))
                cell->setHighlighted(false);
        // Giving up the pressed row keeps the release from counting as a tap.
        m_pressedRow.reset();
        if (TableViewDelegate* d = delegate())
            d->scrollViewWillBeginDragging(this);
    }
    if (m_dragging) {
        // With bounce and a range of 0 to 200, a wanted offset of -40 becomes -20 and 260 becomes
        // 230; without bounce it stops at 0 or 200.
        int y = m_pressOffset.y() - dy;
        const int lo = minOffsetY();
        const int hi = maxOffsetY();
        // Past either end the content follows the finger at half speed, and springs back on release.
        if (y < lo)
            y = m_bounces ? lo - (lo - y) / 2 : lo;
        else if (y > hi)
            y = m_bounces ? hi + (y - hi) / 2 : hi;
        applyOffset(QPoint(m_offset.x(), y));
    }
    event->accept();
}

// Ends the gesture in one of three ways: a press spent on the delete button does nothing, a drag
// springs back into range, and the rest may be a tap that selects a row.
void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    event->accept();
    if (m_pressDismissedDelete) {
        m_pressDismissedDelete = false;
        return;
    }
    if (m_dragging) {
        m_dragging = false;
        if (TableViewDelegate* d = delegate())
            d->scrollViewDidEndDragging(this, false);
        springBack();
        return;
    }
    const std::optional<IndexPath> row = m_pressedRow;
    m_pressedRow.reset();
    if (!row)
        return;
    if (TableViewCell* cell = cellForRowAtIndexPath(*row))
        cell->setHighlighted(false);
    // A tap counts when it ends on the row where it began.
    if (!m_allowsSelection || indexPathForRowAtPoint(event->position().toPoint()) != row)
        return;
    // The delegate may close the screen and destroy the table while being told of the deselection.
    // The guard is tested before members are touched again.
    QPointer<TableView> guard(this);
    if (isChoosingSeveral()) {
        TableViewDataSource* ds = dataSource();
        if (ds && !ds->canEditRowAtIndexPath(this, *row))
            return;
        // Read before the change, since the same tap toggles the row and the delegate must hear
        // which way it went.
        const bool chosen = m_chosen.count(*row) > 0;
        if (chosen)
            deselectRowAtIndexPath(*row, false);
        else
            selectRowAtIndexPath(*row, false, ScrollPosition::None);
        if (TableViewDelegate* d = delegate()) {
            if (chosen)
                d->didDeselectRowAtIndexPath(this, *row);
            else
                d->didSelectRowAtIndexPath(this, *row);
        }
        return;
    }
    // The old row is deselected and reported first. Tapping the selected row again skips this, yet
    // didSelectRowAtIndexPath is still called.
    if (m_selected && *m_selected != *row) {
        const IndexPath previous = *m_selected;
        deselectRowAtIndexPath(previous, false);
        if (TableViewDelegate* d = delegate())
            d->didDeselectRowAtIndexPath(this, previous);
        if (!guard)
            return;
    }
    selectRowAtIndexPath(*row, false, ScrollPosition::None);
    if (TableViewDelegate* d = delegate())
        d->didSelectRowAtIndexPath(this, *row);
}

// Opens the button for an existing row that the data source allows to be deleted; otherwise
// nothing happens. One opened earlier is closed first, so there is one at a time.
void TableView::showDeleteButtonForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    TableViewDataSource* ds = dataSource();
    if (!ds || indexPath.section < 0 || indexPath.section >= int(m_sections.size()) || indexPath.row < 0
        || indexPath.row >= m_sections[size_t(indexPath.section)].rowCount()
        || !ds->canSwipeToDeleteRowAtIndexPath(this, indexPath))
        return;
    hideDeleteButton();
    QString title = QStringLiteral("删除");
    if (TableViewDelegate* d = delegate())
        title = d->titleForDeleteConfirmationButtonForRowAtIndexPath(this, indexPath);
    auto* button = new QPushButton(title, this);
    button->setAccessibleName(title);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    QFont font;
    font.setPixelSize(15);
    button->setFont(font);
    button->setStyleSheet(palette::deleteButtonSheet());
    // The width fits the title plus 30 points. The height is left at 0 because placeDeleteButton
    // takes it from the row.
    button->resize(QFontMetrics(font).horizontalAdvance(title) + 30, 0);
    connect(button, &QPushButton::clicked, this, [this] { commitDelete(); });
    m_deleteButton = button;
    m_deleteRow = indexPath;
    placeDeleteButton();
    button->show();
    button->raise();
}

QAbstractButton* TableView::deleteButton() const
{
    // Null also while the row is scrolled out of sight, when the button exists but is hidden.
    return m_deleteButton && m_deleteButton->isVisible() ? m_deleteButton.data() : nullptr;
}

// Closes the button and slides the row's cell back to x = 0. Needs the section layout that the
// row's path refers to, so it has to run before rows are measured again.
void TableView::hideDeleteButton()
{
    if (!m_deleteRow)
        return;
    const IndexPath row = *m_deleteRow;
    m_deleteRow.reset();
    if (m_deleteButton) {
        m_deleteButton->hide();
        // commitDelete gets here from the button's own clicked signal, so the button must outlive
        // this call.
        m_deleteButton->deleteLater();
        m_deleteButton = nullptr;
    }
    if (TableViewCell* cell = cellForRowAtIndexPath(row)) {
        const SectionLayout& s = m_sections[size_t(row.section)];
        cell->setGeometry(0, s.rowTop(row.row) - m_offset.y(), width(), s.rowHeight(row.row));
    }
}

// Moves the cell left by the button's width and fills the gap with the button. In a table 320
// wide, a button of 60 puts the cell at -60 and the button at 260.
void TableView::placeDeleteButton()
{
    if (!m_deleteRow || !m_deleteButton)
        return;
    TableViewCell* cell = cellForRowAtIndexPath(*m_deleteRow);
    if (!cell) {
        // Scrolled out of sight: the row comes back whole.
        m_deleteButton->hide();
        // The row is still remembered, so the button returns when a later layout gives the row a
        // cell again.
        return;
    }
    const SectionLayout& s = m_sections[size_t(m_deleteRow->section)];
    const int top = s.rowTop(m_deleteRow->row) - m_offset.y();
    const int h = s.rowHeight(m_deleteRow->row);
    const int w = m_deleteButton->width();
    cell->setGeometry(-w, top, width(), h);
    m_deleteButton->setGeometry(width() - w, top, w, h);
    m_deleteButton->show();
    m_deleteButton->raise();
}

void TableView::commitDelete()
{
    if (!m_deleteRow)
        return;
    // Copied because hideDeleteButton clears it. The table does not remove the row itself; it
    // passes the request to the data source.
    const IndexPath row = *m_deleteRow;
    hideDeleteButton();
    if (TableViewDataSource* ds = dataSource())
        ds->commitDeleteForRowAtIndexPath(this, row);
}

// Animates back to the nearest end after a drag went past it; within the range nothing moves.
void TableView::springBack()
{
    const int y = clampInt(m_offset.y(), minOffsetY(), maxOffsetY());
    if (y != m_offset.y())
        setContentOffset(QPoint(m_offset.x(), y), true);
}

} // namespace platform
