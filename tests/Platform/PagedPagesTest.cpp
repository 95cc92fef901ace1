/*
 * Checks three kinds of layout by their resulting rectangles: a paging view scrolled in code, a
 * child pinned to its parent's edges, and a tab bar with a width given for each tab. The tests
 * change an offset, size or selection and then read geometry back. Paging and pinning are read at
 * once, while the tab test first lets the track finish its slide.
 */
#include "Platform/ui/Button.h"
#include "Platform/ui/EdgePinning.h"
#include "Platform/ui/PagedCollectionView.h"
#include "Platform/ui/SlideTabView.h"
#include "Platform/ui/ViewController.h"
#include "support/Harness.h"

#include <QSet>

namespace pagedpagestest {
namespace {

class PagedPagesTest : public harness::AppTest { };

// Pages that say which item they show; each cell made is counted.
struct PageSource final : platform::PagedCollectionViewDataSource {
    int count = 8;
    int made = 0;
    int numberOfItems(platform::PagedCollectionView*) override { return count; }
    QWidget* cellForItem(platform::PagedCollectionView* view, int item) override
    {
        QWidget* cell = view->dequeueReusableCell(QStringLiteral("page"), item);
        // A dequeued cell may still carry the number of the page it showed before, so the property
        // is written on every call, not just when the cell is made.
        cell->setProperty("item", item);
        return cell;
    }
};

TEST_F(PagedPagesTest, OnlyTheShownPageAndItsNeighboursAreCellsAndTheyAreReused)
{
    PageSource source;
    platform::PagedCollectionView view;
    view.registerClass(QStringLiteral("page"), [&] {
        ++source.made;
        return new QWidget;
    });
    view.setDataSource(&source);
    view.resize(375, 500);
    view.setItemSize(QSize(375, 500));
    EXPECT_EQ(view.scrollView()->contentSize(), QSize(8 * 375, 500));
    // Page 0 has no left neighbour, so only pages 0 and 1 are cells here; a middle page has three.
    EXPECT_EQ(view.visibleCells().size(), 2);
    for (int page = 1; page < 8; ++page) {
        view.setContentOffset(QPoint(page * 375, 0));
        QWidget* shown = view.cellForItem(page);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->property("item").toInt(), page);
        EXPECT_EQ(shown->geometry(), QRect(page * 375, 0, 375, 500));
        EXPECT_LE(view.visibleCells().size(), 3);
    }
    // Eight pages pass with at most four widgets made: three in use and one spare.
    EXPECT_LE(source.made, 4);
    EXPECT_EQ(view.contentOffset(), QPoint(7 * 375, 0));

    // Fewer items: the offset stays within the content.
    source.count = 2;
    // Two pages are 750 wide, so the last valid offset is 750 - 375 = 375, and the old 2625 is
    // pulled back to it.
    view.reloadData();
    EXPECT_EQ(view.contentOffset(), QPoint(375, 0));
    EXPECT_EQ(view.visibleCells().size(), 2);
}

TEST_F(PagedPagesTest, APinnedViewFollowsItsParent)
{
    QWidget parent;
    parent.resize(100, 80);
    // Qt holds back resize events for hidden widgets, so the parent must be shown for the later
    // resize to reach the pinning at once.
    parent.show();
    auto* child = new QWidget(&parent);
    platform::pinToParentEdges(child, QMargins(1, 2, 3, 4));
    EXPECT_EQ(child->geometry(), QRect(1, 2, 96, 74));
    parent.resize(200, 300);
    EXPECT_EQ(child->geometry(), QRect(1, 2, 196, 294));
}

TEST_F(PagedPagesTest, TabsOfTheirOwnWidthsStartAtTheLeftEdge)
{
    struct Source final : platform::SlideTabViewDataSource {
        int numberOfTabs(platform::SlideTabView*) override { return 3; }
        platform::ViewController* controllerAtIndex(platform::SlideTabView*, int) override
        {
            return new platform::ViewController;
        }
    } source;
    platform::ViewController base;
    auto* tabs = new platform::SlideTabView(&base);
    tabs->setGeometry(0, 0, 375, 600);
    tabs->setDataSource(&source);
    tabs->setBaseViewController(&base);
    // The 20 is the inset before the first tab, not a gap between tabs: 20 + 88 = 108, then 108 +
    // 54 = 162.
    tabs->setItemWidths({ 88, 54, 71 }, 20);
    tabs->buildTabs({ "常见问题", "认证", "提现啊" }, 0);
    const QList<platform::Button*> items = tabs->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->geometry(), QRect(20, 0, 88, 40));
    EXPECT_EQ(items[1]->geometry(), QRect(108, 0, 54, 40));
    EXPECT_EQ(items[2]->geometry(), QRect(162, 0, 71, 40));
    tabs->setSelectedIndex(1);
    settle(platform::SlideTabView::kTrackMs + 50);
    EXPECT_EQ(tabs->track()->geometry(),
        QRect(108, platform::SlideTabView::kBarHeight - platform::SlideTabView::kTrackHeight, 54,
            platform::SlideTabView::kTrackHeight));
}

} // namespace
} // namespace pagedpagestest
