/*
 * Drives a table of twenty 50 px rows with made-up taps and drags to check choosing several rows
 * while editing and deleting a row by a left swipe. One model is both data source and delegate,
 * and its callbacks append short marks to a list of events: + for a row chosen, - for one given
 * up, x for one deleted. The tests compare that list, order included, with what they expect, then
 * ask the table for its selection, delete button and cell positions. The fixture's helpers turn
 * row numbers into points, which holds only while the table is scrolled to the top.
 */
#include "support/Harness.h"

#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <QTest>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

// Twenty rows of which row 2 is locked: it may be chosen by its owner only.
struct EditingModel : QObject, platform::TableViewDataSource, platform::TableViewDelegate {
    int numberOfRowsInSection(TableView*, int) override { return 20; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QString::number(ip.row));
        return cell;
    }
    bool canEditRowAtIndexPath(TableView*, const IndexPath& ip) override { return ip.row != 2; }
    bool canSwipeToDeleteRowAtIndexPath(TableView*, const IndexPath& ip) override { return swipeable && ip.row != 2; }
    // Records the request and leaves the count at twenty, so row numbers still mean the same rows
    // after a deletion.
    void commitDeleteForRowAtIndexPath(TableView*, const IndexPath& ip) override
    {
        events << QStringLiteral("x%1").arg(ip.row);
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& ip) override
    {
        events << QStringLiteral("+%1").arg(ip.row);
    }
    void didDeselectRowAtIndexPath(TableView*, const IndexPath& ip) override
    {
        events << QStringLiteral("-%1").arg(ip.row);
    }
    QStringList events;
    // Read whenever the table asks, so a test can turn swiping off after SetUp has connected the
    // model.
    bool swipeable = true;
};

class TableEditingTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        table = new TableView;
        // At 50 px a row, 400 px shows rows 0 to 7; the helpers below can reach no others.
        table->resize(375, 400);
        table->setRowHeight(50);
        table->setDataSource(&model);
        table->setDelegate(&model);
        table->setAllowsMultipleSelectionDuringEditing(true);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.data()));
    }
    // Hits the middle of the row: row 3 gives y = 3 * 50 + 25 = 175.
    void tapRow(int row) { harness::tap(table.data(), QPoint(200, row * 50 + 25)); }
    // Pulls 120 px to the left in 20 px steps while drifting 2 px down, so the movement is clearly
    // horizontal but not perfectly level.
    void swipeRowLeft(int row)
    {
        const int y = row * 50 + 25;
        QTest::mousePress(table.data(), Qt::LeftButton, {}, QPoint(300, y));
        for (int x = 280; x >= 180; x -= 20)
            QTest::mouseMove(table.data(), QPoint(x, y + 2));
        QTest::mouseRelease(table.data(), Qt::LeftButton, {}, QPoint(180, y + 2));
    }

    EditingModel model;
    QPointer<TableView> table; // the harness deletes the window
};

TEST_F(TableEditingTest, TapsToggleEachEditableRowAndLeaveALockedOneToItsOwner)
{
    table->setEditing(true);
    tapRow(0);
    tapRow(3);
    tapRow(2); // locked: no choice by touch
    tapRow(0);
    EXPECT_EQ(model.events, (QStringList { "+0", "+3", "-0" }));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath> { { 0, 3 } }));

    // The owner chooses the locked row; it shows chosen, and a tap still leaves it so.
    table->selectRowAtIndexPath({ 0, 2 }, false, TableView::ScrollPosition::None);
    tapRow(2);
    // The answer comes in row order, not in the order of choosing: row 3 was chosen before row 2.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath> { { 0, 2 }, { 0, 3 } }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 2 })->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 2 })->isEditing()) << "a locked row has no check circle";
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 3 })->isEditing());
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 3 })->contentView()->x(), TableViewCell::kEditingIndent);

    // A row scrolled out and back keeps its mark on its new cell.
    table->scrollToRowAtIndexPath({ 0, 19 }, TableView::ScrollPosition::Bottom, false);
    // The content is 1000 px high, so the scroll before this one left rows 12 to 19 on screen and
    // row 3 far above them.
    table->scrollToRowAtIndexPath({ 0, 0 }, TableView::ScrollPosition::Top, false);
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 3 })->isSelected());
    // Row 4 was never chosen; a mark here would have been left behind on a recycled cell.
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 4 })->isSelected());
    harness::screenshot(table.data(), QStringLiteral("table_several_choice"));

    // Leaving editing ends the choices; one row at a time again.
    table->setEditing(false);
    // Cleared after editing has ended, so that whatever ending it reported does not count below.
    model.events.clear();
    tapRow(0);
    tapRow(1);
    // The old row is given up before the new one is reported, hence -0 ahead of +1.
    EXPECT_EQ(model.events, (QStringList { "+0", "-0", "+1" }));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath> { { 0, 1 } }));
}

TEST_F(TableEditingTest, ASwipedRowOffersDeleteAndAnyOtherTouchPutsItBack)
{
    swipeRowLeft(3);
    ASSERT_NE(table->deleteButton(), nullptr);
    EXPECT_EQ(table->indexPathShowingDeleteButton(), (IndexPath { 0, 3 }));
    EXPECT_EQ(table->deleteButton()->text(), QStringLiteral("删除"));
    EXPECT_LT(table->cellForRowAtIndexPath({ 0, 3 })->x(), 0) << "the row slides aside for the button";
    EXPECT_TRUE(model.events.isEmpty()) << "a swipe selects nothing";
    harness::screenshot(table.data(), QStringLiteral("table_swipe_delete"));

    // A tap elsewhere only puts the row back; the next tap selects again.
    tapRow(6);
    EXPECT_EQ(table->deleteButton(), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 3 })->x(), 0);
    EXPECT_TRUE(model.events.isEmpty());
    tapRow(6);
    EXPECT_EQ(model.events, (QStringList { "+6" }));

    // The button commits that row's deletion once.
    model.events.clear();
    swipeRowLeft(4);
    ASSERT_NE(table->deleteButton(), nullptr);
    harness::tap(table->deleteButton());
    EXPECT_EQ(model.events, (QStringList { "x4" }));
    EXPECT_EQ(table->deleteButton(), nullptr);

    // A row that may not be deleted, a table in editing and a reload offer or keep nothing.
    swipeRowLeft(2);
    EXPECT_EQ(table->deleteButton(), nullptr);
    // Opened without a gesture, so the reload alone has to take the button away.
    table->showDeleteButtonForRowAtIndexPath({ 0, 5 });
    ASSERT_NE(table->deleteButton(), nullptr);
    table->reloadData();
    EXPECT_EQ(table->deleteButton(), nullptr);
    table->setEditing(true);
    // The model would let row 5 be swiped, so it is the editing mode that holds the button back.
    swipeRowLeft(5);
    EXPECT_EQ(table->deleteButton(), nullptr);
}

TEST_F(TableEditingTest, WithoutSwipeDeleteAHorizontalDragIsATap)
{
    model.swipeable = false;
    // The same movement that brings up the button in the test above falls through to selection
    // here.
    swipeRowLeft(3);
    EXPECT_EQ(table->deleteButton(), nullptr);
    EXPECT_EQ(model.events, (QStringList { "+3" }));
}

} // namespace
