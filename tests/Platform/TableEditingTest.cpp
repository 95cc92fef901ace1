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
    void didSelectRowAtIndexPath(TableView*, const IndexPath& ip) override
    {
        events << QStringLiteral("+%1").arg(ip.row);
    }
    void didDeselectRowAtIndexPath(TableView*, const IndexPath& ip) override
    {
        events << QStringLiteral("-%1").arg(ip.row);
    }
    QStringList events;
};

class TableEditingTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        table = new TableView;
        table->resize(375, 400);
        table->setRowHeight(50);
        table->setDataSource(&model);
        table->setDelegate(&model);
        table->setAllowsMultipleSelectionDuringEditing(true);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.data()));
    }
    void tapRow(int row) { harness::tap(table.data(), QPoint(200, row * 50 + 25)); }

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
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath> { { 0, 2 }, { 0, 3 } }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 2 })->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 2 })->isEditing()) << "a locked row has no check circle";
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 3 })->isEditing());
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 3 })->contentView()->x(), TableViewCell::kEditingIndent);

    // A row scrolled out and back keeps its mark on its new cell.
    table->scrollToRowAtIndexPath({ 0, 19 }, TableView::ScrollPosition::Bottom, false);
    table->scrollToRowAtIndexPath({ 0, 0 }, TableView::ScrollPosition::Top, false);
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 3 })->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 4 })->isSelected());
    harness::screenshot(table.data(), QStringLiteral("table_several_choice"));

    // Leaving editing ends the choices; one row at a time again.
    table->setEditing(false);
    model.events.clear();
    tapRow(0);
    tapRow(1);
    EXPECT_EQ(model.events, (QStringList { "+0", "-0", "+1" }));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath> { { 0, 1 } }));
}

} // namespace
