/*
 * Checks how a table builds, recycles, places and selects its cells, and how it pins section
 * headers, against small data sources made for the purpose. Model serves long numbered lists
 * through cells that count themselves, while Ledger holds named rows with their own heights that
 * tests insert, move and resize. A test changes its source first and then tells the table, after
 * which the fixture compares the cells on screen with the source. Incremental updates are also
 * held against the layout that a full reload produces. Sources local to a test body have to be
 * detached before that body ends, because the table outlives them.
 */
#include "support/Harness.h"

#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

// Counts constructions, reuses and living instances, which lets a test tell recycling from making
// new cells. The counters are shared by the whole class, so the fixture sets them back to zero
// before each test.
class CountingCell final : public TableViewCell {
public:
    explicit CountingCell(const QString& id)
        : TableViewCell(Style::Value1, id)
    {
        ++made;
        ++alive;
    }
    ~CountingCell() override { --alive; }
    void prepareForReuse() override
    {
        // The base class does its own clean-up first; the count only notes that the table asked
        // for it.
        TableViewCell::prepareForReuse();
        ++reused;
    }
    static inline int made = 0;
    static inline int reused = 0;
    static inline int alive = 0;
};

// A list of patients in sections, as the screens build theirs.
struct Model : QObject, platform::TableViewDataSource, platform::TableViewDelegate {
    // One entry per section, holding its row count. The default is one section of 10000 rows, far
    // more than could sensibly each have a cell.
    std::vector<int> rows { 10000 };
    // Both functions may stay empty: rows then take the automatic height, and sections have
    // neither header height nor header view.
    std::function<int(IndexPath)> height;
    std::function<QWidget*(int)> header;
    QList<IndexPath> selected;
    QList<IndexPath> deselected;
    int began = 0;
    int ended = 0;

    int numberOfSectionsInTableView(TableView*) override { return int(rows.size()); }
    int numberOfRowsInSection(TableView*, int section) override { return rows[size_t(section)]; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override
    {
        const QString id = QStringLiteral("patient");
        TableViewCell* cell = table->dequeueReusableCell(id);
        if (!cell)
            cell = new CountingCell(id);
        // Set on new and recycled cells alike, since a recycled one still belongs to another row.
        // Section 1, row 2 reads "1-2", which expectCellsMatchRows looks for.
        cell->textLabel()->setText(QStringLiteral("%1-%2").arg(ip.section).arg(ip.row));
        return cell;
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath& ip) override { return height ? height(ip) : kAutomatic; }
    int heightForHeaderInSection(TableView*, int) override { return header ? 30 : 0; }
    QWidget* viewForHeaderInSection(TableView*, int section) override { return header ? header(section) : nullptr; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& ip) override { selected << ip; }
    void didDeselectRowAtIndexPath(TableView*, const IndexPath& ip) override { deselected << ip; }
    void scrollViewWillBeginDragging(TableView*) override { ++began; }
    void scrollViewDidEndDragging(TableView*, bool) override { ++ended; }
};

// Sends a press, eight evenly spaced moves and a release straight to the widget. The eighth move
// lands exactly on the end point, so the release adds no distance of its own.
void drag(QWidget* w, QPoint from, QPoint to)
{
    auto send = [w](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        // The global position is worked out from the local one, so the two agree even if the table
        // reads either.
        QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / 8, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Positive notches scroll down the list. Qt counts 120 units to a notch and makes them negative
// when the wheel turns towards the user, so 3 notches become -360.
void wheel(QWidget* w, int notches)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Rows that keep their names and heights when they change places, one order per section with the
// spacing under all but the last, as the order lists have them; the cells and header views asked for.
struct Ledger : platform::TableViewDataSource, platform::TableViewDelegate {
    struct Row {
        QString name;
        int height = 44;
    };
    std::vector<std::vector<Row>> sections;
    bool headers = false;
    int spacing = 10;
    // Index paths in the order the table asked for them, repeats included. A test clears the list
    // before an update to see which rows that update touched.
    QList<IndexPath> cellsAsked;
    QList<int> headersAsked;

    // One section with a single row whose height follows from its number: 80, 95 or 110 px for
    // remainders 0, 1 and 2. Neighbours therefore differ, and a cell left at the wrong place or
    // size shows up.
    static std::vector<Row> order(int n) { return { Row { QStringLiteral("order %1").arg(n), 80 + (n % 3) * 15 } }; }
    // Appends orders numbered from the given value. The name and the section index agree only
    // while the orders are added without gaps and nothing is inserted in front.
    void addOrders(int from, int count)
    {
        for (int n = from; n < from + count; ++n)
            sections.push_back(order(n));
    }
    int numberOfSectionsInTableView(TableView*) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView*, int s) override { return int(sections[size_t(s)].size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override
    {
        cellsAsked << ip;
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(sections[size_t(ip.section)][size_t(ip.row)].name);
        return cell;
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath& ip) override
    {
        return sections[size_t(ip.section)][size_t(ip.row)].height;
    }
    int heightForHeaderInSection(TableView*, int) override { return headers ? 24 : 0; }
    // Depends on the section being last, so appending sections also changes the height of the one
    // that was last before: its footer grows from 0 to the spacing. The table has to be told about
    // that section as well.
    int heightForFooterInSection(TableView*, int s) override { return s + 1 < int(sections.size()) ? spacing : 0; }
    QWidget* viewForHeaderInSection(TableView*, int s) override
    {
        if (!headers)
            return nullptr;
        headersAsked << s;
        // Every request gets a fresh label without a parent, so a test can tell a header view that
        // moved along from one made anew. The text comes from the first row, so a section must not
        // be empty here.
        return new QLabel(QStringLiteral("header of ") + sections[size_t(s)].front().name);
    }
};

// Where every section and row of the table lies, and the content's height.
QList<QRect> layoutOf(TableView& table)
{
    // The content size goes in as a rectangle at the origin, so one list comparison covers it
    // together with the sections, headers and rows. The order is fixed, which makes two lists
    // comparable entry by entry.
    QList<QRect> out { QRect(QPoint(), table.contentSize()) };
    for (int s = 0; s < table.numberOfSections(); ++s) {
        out << table.rectForSection(s) << table.rectForHeaderInSection(s);
        for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
            out << table.rectForRowAtIndexPath(IndexPath { s, r });
    }
    return out;
}

// Remembers which cell object stands for which row before an update. The guarded pointers turn
// null if the table deletes a cell meanwhile, so comparing them later never touches freed memory.
std::map<IndexPath, QPointer<TableViewCell>> cellsOnScreen(const TableView& table)
{
    std::map<IndexPath, QPointer<TableViewCell>> out;
    for (const IndexPath& ip : table.indexPathsForVisibleRows())
        out[ip] = table.cellForRowAtIndexPath(ip);
    return out;
}

class TableViewTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Static counters keep their values from one test to the next, and the limits on cells
        // made would then depend on the order of the tests.
        CountingCell::made = CountingCell::reused = CountingCell::alive = 0;
        table = new TableView;
        table->resize(375, 667);
    }
    // Kept apart from SetUp so that a test can change the model first, or use another source
    // altogether. A failed assertion in here leaves only this helper, not the test that called it.
    void show()
    {
        table->setDataSource(&model);
        table->setDelegate(&model);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    }
    // Every cell on screen shows its own row and sits where that row is.
    void expectCellsMatchRows()
    {
        for (const IndexPath& ip : table->indexPathsForVisibleRows()) {
            TableViewCell* cell = table->cellForRowAtIndexPath(ip);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("%1-%2").arg(ip.section).arg(ip.row));
            // Row rectangles are in content coordinates and cells in the table's own, so the
            // offset is taken away. A row at 440 with the list scrolled by 400 has its cell at 40.
            EXPECT_EQ(cell->geometry().top(), table->rectForRowAtIndexPath(ip).top() - table->contentOffset().y());
            EXPECT_TRUE(cell->isVisible());
        }
    }

    // Every cell on screen shows the ledger's row at its index path, where and as high as that row is.
    void expectCellsShow(const Ledger& ledger)
    {
        // Without this the loop below would pass on an empty screen having checked nothing.
        ASSERT_FALSE(table->indexPathsForVisibleRows().isEmpty());
        for (const IndexPath& ip : table->indexPathsForVisibleRows()) {
            TableViewCell* cell = table->cellForRowAtIndexPath(ip);
            ASSERT_NE(cell, nullptr);
            const Ledger::Row& row = ledger.sections[size_t(ip.section)][size_t(ip.row)];
            EXPECT_EQ(cell->textLabel()->text(), row.name) << ip.section << ':' << ip.row;
            const QRect at = table->rectForRowAtIndexPath(ip);
            // Compares the whole rectangle and not just the top, so a cell that kept its old
            // height or width after an update fails too.
            EXPECT_EQ(cell->geometry(), at.translated(0, -table->contentOffset().y()));
            EXPECT_EQ(at.height(), row.height);
            EXPECT_TRUE(cell->isVisible());
        }
    }
    // The ledger is held by reference for as long as the table is connected to it, so a test that
    // calls this ends with release().
    void showLedger(Ledger& ledger)
    {
        table->setDataSource(&ledger);
        table->setDelegate(&ledger);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    }
    // Lets go of a data source that dies with the test body before the table does.
    void release()
    {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    // The offset at which the last row rests on the lower edge. It would be negative for content
    // shorter than the table, so it is meant for long lists. It changes with the content and has
    // to be asked for again after an update.
    int bottomOffset() { return table->contentSize().height() - table->height(); }

    Model model;
    QPointer<TableView> table;
};

TEST_F(TableViewTest, OnlyTheRowsOnScreenHaveCellsAndScrolledOutCellsAreReused)
{
    show();
    // 667 / 44 gives 15 whole rows, and a partly shown one at either end makes 17. That happens,
    // for example, with 4 px of the first row showing: 4 + 15 * 44 = 664 leaves 3 px for the last.
    const int onScreen = 667 / 44 + 2;
    EXPECT_LE(table->visibleCells().size(), onScreen);
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), (IndexPath { 0, 0 }));
    expectCellsMatchRows();

    // Down the whole list by wheel and by setting the offset, then back up by dragging.
    for (int i = 0; i < 60; ++i)
        wheel(table, 3);
    // Each jump of 2000 px is longer than the screen is high, so no row stays on screen between
    // two steps and all the cells have to change rows.
    for (int y = table->contentOffset().y(); y < 440000 - 667; y += 2000)
        table->setContentOffset(QPoint(0, y));
    table->scrollToRowAtIndexPath(IndexPath { 0, 9999 }, TableView::ScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y(), 10000 * 44 - 667);
    EXPECT_EQ(table->indexPathsForVisibleRows().last(), (IndexPath { 0, 9999 }));
    expectCellsMatchRows();
    for (int i = 0; i < 20; ++i)
        drag(table, QPoint(100, 100), QPoint(100, 600));
    expectCellsMatchRows();

    // Two cells of slack over the 17 that can show at once; the count must not grow with the
    // distance scrolled.
    EXPECT_LE(table->liveCellCount(), onScreen + 2);
    EXPECT_LE(CountingCell::made, onScreen + 2);
    // None was deleted on the way either: the few cells made at the start served the whole list.
    EXPECT_EQ(CountingCell::alive, CountingCell::made);
    EXPECT_GT(CountingCell::reused, 300);
    // A reused cell comes back clean: nothing highlighted or selected from its previous row.
    for (TableViewCell* cell : table->visibleCells())
        EXPECT_FALSE(cell->isHighlighted() || cell->isSelected());
}

TEST_F(TableViewTest, VariableHeightsSectionsAndFloatingHeaders)
{
    model.rows = { 3, 40, 5 };
    model.height = [](IndexPath ip) { return ip.section == 1 ? 60 + (ip.row % 3) * 10 : 44; };
    model.header = [](int section) {
        auto* l = new QLabel(QStringLiteral("第%1组").arg(section + 1));
        l->setObjectName(QStringLiteral("header%1").arg(section));
        return l;
    };
    show();
    // Section 0 takes a 30 px header and three rows of 44, then comes section 1's own header: its
    // first row starts at 30 + 132 + 30 = 192.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath { 1, 0 }), QRect(0, 30 + 3 * 44 + 30, 375, 60));
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath { 1, 2 }).top(), 30 + 132 + 30 + 60 + 70);
    const QRect s1 = table->rectForSection(1);
    // 61 px below the header is just inside row 1, as row 0 covers the first 60.
    EXPECT_EQ(table->indexPathForRowAtPoint(QPoint(10, s1.top() + 30 + 61)), (IndexPath { 1, 1 }));
    EXPECT_EQ(table->indexPathForRowAtPoint(QPoint(10, s1.top() + 5)), std::nullopt); // on the header

    // Scrolled into section 1, its header stays pinned to the top; section 0's is off screen.
    table->setContentOffset(QPoint(0, s1.top() + 500));
    QWidget* h1 = table->headerViewForSection(1);
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(h1->geometry().top(), 0);
    EXPECT_TRUE(h1->isVisible());
    // Either answer will do, no view at all or a hidden one; the table may keep a header it does
    // not show.
    EXPECT_FALSE(table->headerViewForSection(0) && table->headerViewForSection(0)->isVisible());
    expectCellsMatchRows();
    // Near the end of section 1 the next header pushes it up.
    const QRect s2 = table->rectForSection(2);
    // Section 2 starts at 2982 and the content ends at 3232, so resting at the bottom would give
    // only 3232 - 667 = 2565. The positions expected below need the offset 2972 to be taken as
    // given, not pulled back into range.
    table->setContentOffset(QPoint(0, s2.top() - 10));
    EXPECT_EQ(h1->geometry().bottom() + 1, 10); // its bottom meets the next header
    EXPECT_EQ(table->headerViewForSection(2)->geometry().top(), 10);

    // Header views the table was given without a parent go at the next reload.
    QPointer<QWidget> old(h1);
    table->reloadData();
    // Deletions asked for with deleteLater wait for the event loop, which does not run inside the
    // test body, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST_F(TableViewTest, TapSelectsDragScrollsAndBouncesBack)
{
    show();
    TableViewCell* third = table->cellForRowAtIndexPath(IndexPath { 0, 2 });
    harness::tap(third);
    EXPECT_EQ(model.selected, QList<IndexPath> { (IndexPath { 0, 2 }) });
    EXPECT_TRUE(third->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 2 }));

    // A tap away from the middle of the cell, near its right side, has to count as the same row.
    harness::tap(table->cellForRowAtIndexPath(IndexPath { 0, 5 }), QPoint(300, 10));
    EXPECT_EQ(model.deselected, QList<IndexPath> { (IndexPath { 0, 2 }) });
    EXPECT_FALSE(third->isSelected());
    EXPECT_EQ(model.selected.last(), (IndexPath { 0, 5 }));

    // A drag scrolls and selects nothing.
    drag(table, QPoint(100, 500), QPoint(100, 200));
    // The content follows the pointer one to one inside the list: 300 px up on the screen is an
    // offset of 300.
    EXPECT_EQ(table->contentOffset().y(), 300);
    EXPECT_EQ(model.selected.size(), 2);
    // Exactly one: the two taps before must not have been reported as drags.
    EXPECT_EQ(model.began, 1);
    EXPECT_EQ(model.ended, 1);

    // Pulled past the top it follows at half speed, then springs back.
    table->setContentOffset(QPoint(0, 0));
    drag(table, QPoint(100, 100), QPoint(100, 300));
    // 200 px of pull gives 100 px of overscroll. The offset is read before any time passes, as the
    // way back is animated.
    EXPECT_EQ(table->contentOffset().y(), -100);
    // A little longer than the animation, so that it has ended when the offset is read.
    advance(TableView::kScrollAnimationMs + 20);
    EXPECT_EQ(table->contentOffset().y(), 0);
    expectCellsMatchRows();

    // Selection does not outlive a reload.
    table->reloadData();
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, ReloadWithFewerRowsKeepsTheOffsetInRange)
{
    show();
    table->setContentOffset(QPoint(0, 20000));
    model.rows = { 12 };
    table->reloadData();
    // Twelve rows are 12 * 44 = 528 px, less than the 667 px of the table, so zero is the only
    // offset in range.
    EXPECT_EQ(table->contentOffset().y(), 0); // 12 rows fit on screen
    EXPECT_EQ(table->visibleCells().size(), 12);
    expectCellsMatchRows();
    // A section with no rows, which is not the same as having no sections.
    model.rows = { 0 };
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().isEmpty());
    // With nothing on screen, the table's own count must still match the cells that exist, whether
    // it put them aside or deleted them.
    EXPECT_EQ(table->liveCellCount(), CountingCell::alive);
}

TEST_F(TableViewTest, CellsWithoutIdentifierBelongToWhoeverMadeThem)
{
    // A screen's own fixed cells (given a parent) survive scrolling; loose ones are the table's.
    struct Fixed : platform::TableViewDataSource {
        // Parent of the three fixed cells. It is declared before the pointers to them, so it is
        // destroyed after those pointers are gone.
        QWidget owner;
        std::vector<QPointer<TableViewCell>> kept;
        QList<QPointer<TableViewCell>> loose;
        Fixed()
        {
            for (int i = 0; i < 3; ++i)
                kept.emplace_back(new TableViewCell(TableViewCell::Style::Default, {}, &owner));
        }
        int numberOfRowsInSection(TableView*, int) override { return 100; }
        TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& ip) override
        {
            if (ip.row < 3)
                return kept[size_t(ip.row)];
            // Neither an identifier nor a parent: the table cannot recycle this cell for another
            // row, and nobody else will delete it. The guarded pointer in the list shows when it
            // goes.
            auto* cell = new TableViewCell;
            loose << cell;
            return cell;
        }
    } fixed;
    table->setDataSource(&fixed);
    table->show();
    // About three screen heights down, so that the rows shown first, fixed and loose, have all
    // left the screen.
    table->setContentOffset(QPoint(0, 2000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& c : fixed.kept)
        EXPECT_FALSE(c.isNull());
    EXPECT_TRUE(fixed.loose.first().isNull());
    table->setContentOffset(QPoint(0, 0));
    // The very same object has to come back, not a new cell with equal content.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath { 0, 1 }), fixed.kept[1].data());
    EXPECT_TRUE(fixed.kept[1]->isVisible());
    // The source is a local and dies with this body, while the table is deleted later by the
    // harness.
    table->setDataSource(nullptr);
}

TEST_F(TableViewTest, GroupedSettingsListLooksLikeThePhone)
{
    struct Settings : platform::TableViewDataSource, platform::TableViewDelegate {
        QList<QStringList> groups { { QStringLiteral("个人资料"), QStringLiteral("我的二维码") },
            { QStringLiteral("服务设置"), QStringLiteral("出诊时间"), QStringLiteral("消息提醒") },
            { QStringLiteral("关于我们") } };
        int numberOfSectionsInTableView(TableView*) override { return int(groups.size()); }
        int numberOfRowsInSection(TableView*, int s) override { return int(groups[s].size()); }
        QString titleForHeaderInSection(TableView*, int s) override
        {
            return s == 1 ? QStringLiteral("诊所") : QString();
        }
        QString titleForFooterInSection(TableView*, int s) override
        {
            return s == 1 ? QStringLiteral("关闭后将不再收到新订单的提醒。") : QString();
        }
        TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override
        {
            const bool value = ip.section == 1 && ip.row == 1;
            // A cell's style is set when it is constructed, so each style needs its own
            // identifier; with a shared one, a plain row could be handed a cell of the value
            // style.
            const QString id = value ? QStringLiteral("value") : QStringLiteral("plain");
            TableViewCell* cell = table->dequeueReusableCell(id);
            if (!cell)
                cell = new TableViewCell(value ? TableViewCell::Style::Value1 : TableViewCell::Style::Default, id);
            cell->textLabel()->setText(groups[ip.section][ip.row]);
            // Set in both cases, so a recycled cell does not depend on the accessory of the row it
            // showed before.
            cell->setAccessoryType(ip.section == 1 && ip.row == 2 ? TableViewCell::AccessoryType::Checkmark
                                                                  : TableViewCell::AccessoryType::DisclosureIndicator);
            if (value)
                cell->detailTextLabel()->setText(QStringLiteral("周一至周五"));
            return cell;
        }
    } settings;
    auto* grouped = new TableView(TableView::Style::Grouped);
    grouped->resize(375, 667);
    grouped->setDataSource(&settings);
    grouped->setDelegate(&settings);
    grouped->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grouped));
    // The groups hold 2 + 3 + 1 rows, and all six have to fit on the screen at once.
    EXPECT_EQ(grouped->visibleCells().size(), 6);
    EXPECT_NE(harness::findByText(grouped, QStringLiteral("周一至周五")), nullptr);
    harness::tap(grouped->cellForRowAtIndexPath(IndexPath { 1, 0 }));
    harness::screenshot(grouped, QStringLiteral("table_grouped"));

    // A plain list of patients with section titles and subtitle cells.
    struct Patients : platform::TableViewDataSource, platform::TableViewDelegate {
        QList<QPair<QString, QStringList>> groups {
            { QStringLiteral("C"), { QStringLiteral("陈杰|术后随访"), QStringLiteral("陈小雨|皮疹两周") } },
            { QStringLiteral("L"),
                { QStringLiteral("李娜|咳嗽、咽痛"), QStringLiteral("刘洋|复诊：糖尿病"),
                    QStringLiteral("罗敏|失眠") } },
            { QStringLiteral("W"),
                { QStringLiteral("王芳|复诊：高血压"), QStringLiteral("吴磊|腰痛"),
                    QStringLiteral("魏晨|体检报告解读") } },
            { QStringLiteral("Z"), { QStringLiteral("张伟|发热 3 天"), QStringLiteral("赵敏|头痛") } }
        };
        int numberOfSectionsInTableView(TableView*) override { return int(groups.size()); }
        int numberOfRowsInSection(TableView*, int s) override { return int(groups[s].second.size()); }
        QString titleForHeaderInSection(TableView*, int s) override { return groups[s].first; }
        int heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 58; }
        TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override
        {
            TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("patient"));
            if (!cell)
                cell = new TableViewCell(TableViewCell::Style::Subtitle, QStringLiteral("patient"));
            // Title and subtitle are kept in one string around a bar, so every entry needs that
            // bar: without it there would be no second part to read.
            const QStringList parts = groups[ip.section].second[ip.row].split(u'|');
            cell->textLabel()->setText(parts[0]);
            cell->detailTextLabel()->setText(parts[1]);
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
            return cell;
        }
    } patients;
    auto* plain = new TableView;
    plain->resize(375, 667);
    plain->setDataSource(&patients);
    plain->setDelegate(&patients);
    plain->show();
    // The delegate gives titles but no header heights, so the table's default height applies.
    EXPECT_EQ(plain->rectForHeaderInSection(1).height(), plain->sectionHeaderHeight());
    harness::screenshot(plain, QStringLiteral("table_plain"));
    // Both sources are locals of this test and go before the two tables do.
    plain->setDataSource(nullptr);
    plain->setDelegate(nullptr);
    grouped->setDataSource(nullptr);
    grouped->setDelegate(nullptr);
}

TEST_F(TableViewTest, APageOfSectionsAddedAtTheEndShowsWithoutTouchingTheRowsShown)
{
    Ledger ledger;
    ledger.addOrders(0, 30);
    showLedger(ledger);
    // Down at the end, so that section 29, which is about to change, has a cell on screen.
    table->setContentOffset(QPoint(0, bottomOffset()));
    const auto before = cellsOnScreen(*table);
    ASSERT_TRUE(before.count(IndexPath { 29, 0 }));
    // Forgets the requests made while showing and scrolling, leaving only those the update causes.
    ledger.cellsAsked.clear();

    // The data source has ten more orders; the one that was last gains its spacing.
    ledger.addOrders(30, 10);
    // The ledger already has forty sections at this point: the numbers given are places in the new
    // order, and the table finds the new rows in the source.
    table->insertSections({ 30, 31, 32, 33, 34, 35, 36, 37, 38, 39 });
    table->reloadSections({ 29 });
    for (const auto& [ip, cell] : before) {
        // Section 29 is reloaded below the insertion point and may get another cell; the sections
        // above it must keep theirs.
        if (ip.section != 29) {
            EXPECT_EQ(table->cellForRowAtIndexPath(ip), cell.data()) << ip.section;
        }
    }
    // A request for a lower section would mean that the update rebuilt rows it had no reason to
    // touch.
    for (const IndexPath& ip : std::as_const(ledger.cellsAsked))
        EXPECT_GE(ip.section, 29);
    expectCellsShow(ledger);
    // Order 29 is 110 px high, and with the spacing it did not have as the last one the section
    // comes to 120.
    EXPECT_EQ(table->rectForSection(29).height(), Ledger::order(29).front().height + ledger.spacing);

    // Scrolled on, the new orders show; the layout is the one a whole reload makes.
    table->setContentOffset(QPoint(0, bottomOffset()));
    EXPECT_EQ(table->indexPathsForVisibleRows().last(), (IndexPath { 39, 0 }));
    expectCellsShow(ledger);
    // Taken before the reload, so that the two layouts come about independently and any drift in
    // the incremental one shows.
    const QList<QRect> added = layoutOf(*table);
    table->reloadData();
    EXPECT_EQ(layoutOf(*table), added);
    release();
}

TEST_F(TableViewTest, SectionsInsertedAboveMoveTheCellsHeadersAndChoiceBelowThem)
{
    Ledger ledger;
    ledger.headers = true;
    ledger.addOrders(0, 12);
    showLedger(ledger);
    table->selectRowAtIndexPath(IndexPath { 2, 0 }, false, TableView::ScrollPosition::None);
    const QPointer<TableViewCell> second = table->cellForRowAtIndexPath(IndexPath { 2, 0 });
    const QPointer<QWidget> secondHeader = table->headerViewForSection(2);
    ASSERT_TRUE(second && secondHeader);

    // New orders before the first and between the fourth and the fifth (their final places: 0 and 5).
    ledger.sections.insert(ledger.sections.begin(), Ledger::order(100));
    // The order inserted before has already shifted the rest by one, so index 5 lies after the old
    // sections 0 to 3, now 1 to 4.
    ledger.sections.insert(ledger.sections.begin() + 5, Ledger::order(101));
    // Given out of order on purpose of the check below: the places are final ones, so 5 and 0 must
    // mean the same as 0 and 5.
    table->insertSections({ 5, 0 });
    // Only the insertion at 0 lies above old section 2, so it moves by one, to 3, and the cell,
    // choice and header view go with it.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath { 3, 0 }), second.data());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 3, 0 }));
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(table->headerViewForSection(3), secondHeader.data());
    expectCellsShow(ledger);
    // Each header on screen sits on its own section.
    for (int s = 0; s < table->numberOfSections(); ++s) {
        QWidget* header = table->headerViewForSection(s);
        // Sections off screen may have no view or a hidden one, and neither has a place to check.
        if (!header || !header->isVisible())
            continue;
        EXPECT_EQ(qobject_cast<QLabel*>(header)->text(),
            QStringLiteral("header of ") + ledger.sections[size_t(s)].front().name);
    }
    const QList<QRect> inserted = layoutOf(*table);
    table->reloadData();
    EXPECT_EQ(layoutOf(*table), inserted);
    release();
}

TEST_F(TableViewTest, AMovedRowTakesItsCellAlongAndTheRowsBetweenShift)
{
    Ledger ledger;
    ledger.sections.resize(1);
    // Heights alternate between 44 and 60, so a move shifts the rows between by an amount that
    // depends on which row moved.
    for (int i = 0; i < 200; ++i)
        ledger.sections[0].push_back({ QStringLiteral("row %1").arg(i), i % 2 ? 60 : 44 });
    showLedger(ledger);
    table->selectRowAtIndexPath(IndexPath { 0, 2 }, false, TableView::ScrollPosition::None);
    const QPointer<TableViewCell> third = table->cellForRowAtIndexPath(IndexPath { 0, 2 });

    // From far below to the top: its row is made, the rows on screen move down by its height.
    const auto move = [&](int from, int to) {
        // A copy, not a reference, since the erase below would leave a reference pointing at
        // another row.
        const Ledger::Row row = ledger.sections[0][size_t(from)];
        ledger.sections[0].erase(ledger.sections[0].begin() + from);
        // Inserted after the erase, so the target is the row's final place. The table is told only
        // when the source already has the new order.
        ledger.sections[0].insert(ledger.sections[0].begin() + to, row);
        table->moveRowAtIndexPath(IndexPath { 0, from }, IndexPath { 0, to });
    };
    move(151, 0);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath { 0, 3 }), third.data());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 3 }));
    // Row 151 is odd and so 60 px high, which is where the row after it now begins.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath { 0, 1 }).top(), 60);
    expectCellsShow(ledger);

    // From the screen to far below: its row leaves the screen, the rows after it move up.
    move(0, 120);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath { 0, 120 }), nullptr);
    // Taking a row away above it brings the chosen row's cell back from place 3 to 2.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath { 0, 2 }), third.data());
    expectCellsShow(ledger);
    // Within the screen, both ways.
    move(4, 1);
    expectCellsShow(ledger);
    move(1, 6);
    expectCellsShow(ledger);
    // The row sent to place 120 starts 520 px below row 110, five rows of 44 and five of 60, so it
    // is on screen here and its text and height get checked.
    table->setContentOffset(QPoint(0, table->rectForRowAtIndexPath(IndexPath { 0, 110 }).top()));
    expectCellsShow(ledger);

    const QList<QRect> moves = layoutOf(*table);
    table->reloadData();
    EXPECT_EQ(layoutOf(*table), moves);
    release();
}

TEST_F(TableViewTest, AReloadedRowOrSectionTakesItsNewSizeAndMovesWhatFollows)
{
    Ledger ledger;
    ledger.addOrders(0, 40);
    showLedger(ledger);
    ledger.sections[1][0].height = 200;
    ledger.sections[1][0].name = QStringLiteral("taller");
    table->reloadRowsAtIndexPaths({ IndexPath { 1, 0 } });
    expectCellsShow(ledger);
    // The top of section 2 has to follow the growth of section 1 from 105 to 210 px, spacing
    // included. QRect::bottom() names the last pixel inside, hence the 1.
    EXPECT_EQ(table->rectForSection(2).top(), table->rectForSection(1).bottom() + 1);

    // A section with a row more, and one whose row count no longer matches: the whole table reloads.
    ledger.sections[3].push_back({ QStringLiteral("second line"), 30 });
    table->reloadSections({ 3 });
    expectCellsShow(ledger);
    ledger.sections[5].push_back({ QStringLiteral("unannounced"), 30 });
    table->reloadRowsAtIndexPaths({ IndexPath { 5, 0 } });
    // Section 5 now starts at 645, just inside the 667 px screen, but its added row starts at 755
    // and is not seen here. The layout comparison below is what covers that row.
    expectCellsShow(ledger);
    const QList<QRect> reloaded = layoutOf(*table);
    table->reloadData();
    EXPECT_EQ(layoutOf(*table), reloaded);
    release();
}

TEST_F(TableViewTest, AfterAJumpOnlyTheHeadersOfTheSectionsOnScreenShow)
{
    Ledger ledger;
    ledger.headers = true;
    ledger.addOrders(0, 1000);
    showLedger(ledger);
    // Goes through all the sections, not just the visible ones, because a header left showing
    // after a jump would belong to a section that is far away by then.
    const auto expectHeadersOnScreenOnly = [&] {
        const int top = table->contentOffset().y();
        for (int s = 0; s < 1000; ++s) {
            QWidget* header = table->headerViewForSection(s);
            const QRect section = table->rectForSection(s);
            // A section counts as on screen even if only its spacing still shows, since its
            // rectangle includes the footer.
            const bool onScreen = section.bottom() >= top && section.top() < top + table->height();
            if (onScreen) {
                ASSERT_TRUE(header) << s;
                EXPECT_TRUE(header->isVisible()) << s;
                // Pinned to the top while its section scrolls under it, until the section's end.
                const int y = std::min(std::max(section.top(), top), section.bottom() + 1 - 24);
                // Take a section from 1000 to 1114. At offset 1030 its header is held at 1030 and
                // drawn at 0; at offset 1100 the section's end limits it to 1114 - 24 = 1090, so
                // it is drawn at -10, partly pushed out.
                EXPECT_EQ(header->geometry(), QRect(0, y - top, table->width(), 24)) << s;
            } else {
                EXPECT_FALSE(header && header->isVisible()) << s;
            }
        }
    };
    expectHeadersOnScreenOnly();
    // Into the middle of a section: its header stays at the top.
    table->setContentOffset(QPoint(0, table->rectForSection(700).top() + 30));
    expectHeadersOnScreenOnly();
    // 30 px in is past the 24 px header, yet well before the section's end starts to push it, as
    // section 700 is 24 + 95 + 10 = 129 px high.
    EXPECT_EQ(table->headerViewForSection(700)->geometry().top(), 0);
    table->setContentOffset(QPoint(0, bottomOffset()));
    expectHeadersOnScreenOnly();
    table->setContentOffset(QPoint(0, 0));
    expectHeadersOnScreenOnly();
    for (int i = 0; i < 40; ++i)
        wheel(table, 3);
    expectHeadersOnScreenOnly();
    // Only sections that came on screen were asked for a header.
    EXPECT_LT(ledger.headersAsked.size(), 100);
    release();
}

} // namespace
