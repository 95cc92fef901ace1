/*
 * Checks the channel bar and the channel editor without a screen: widgets are built on a bare
 * host, driven through clicks, long presses and drags, and read back as titles, ids and geometry.
 * The bar reports a choice through its click block, which the fixture collects in a list. The
 * editor's grid reports a change as an operation code with a title and an index, and the editor
 * fixture passes it straight to the bar, so one gesture can be checked on both sides. In these
 * tests 0 selects, 1 moves to an index, 2 moves to the end, 3 removes and 4 adds.
 */
#include "Controllers/News/BYDeleteBar.h"
#include "Controllers/News/BYDetailsList.h"
#include "Controllers/News/BYListBar.h"
#include "Controllers/News/BYListItem.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PanGestureRecognizer.h"
#include "support/Harness.h"

#include <cmath>

namespace channelbartest {
namespace {

struct Click {
    QString title;
    int index;
    int id;
};

class ChannelBarTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The fixture does not show the host, so tests ask isVisibleTo() an ancestor, which tells
        // whether a child would appear with it; isVisible() would be false.
        hostWidget = std::make_unique<QWidget>();
        hostWidget->resize(375, 300);
    }
    void TearDown() override
    {
        // The bars and editors go before the services they use.
        hostWidget.reset();
        AppTest::TearDown();
    }
    BYListBar* makeBar(const QStringList& titles, const QStringList& ids)
    {
        auto* bar = new BYListBar(hostWidget.get());
        bar->setGeometry(0, 0, 375, 44);
        // The click block is set last, so a report made while the titles are laid out would not
        // reach `clicks`. The block uses the fixture, which outlives the bar because TearDown
        // deletes the host first.
        bar->setVisibleItemList(titles);
        bar->setVisibleIndexM(ids);
        bar->setListBarItemClickBlock([this](const QString& title, int index, int id) {
            clicks.push_back({ title, index, id });
        });
        return bar;
    }
    static QStringList ids(int n)
    {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << QString::number(i);
        return out;
    }

    std::unique_ptr<QWidget> hostWidget;
    QList<Click> clicks;
};

TEST_F(ChannelBarTest, TitlesArePlacedByTheirWidthsAndTheFirstIsChosen)
{
    const QList<QStringList> tables = { {}, { "推荐" }, { "推荐", "健康资讯", "医院动态", "A" } };
    for (const QStringList& titles : tables) {
        SCOPED_TRACE(titles.join(u',').toStdString());
        BYListBar* bar = makeBar(titles, ids(int(titles.size())));
        // Expected layout: 20 before the first title and 32 after each. Titles 34 and 68 wide
        // would start at 20 and 86, and maxWidth would be 186, the last gap included; with no
        // titles it stays 20.
        double x = 20;
        for (int i = 0; i < titles.size(); ++i) {
            const double w = BYListBar::calculateSizeWithFont(17, titles[i]).width();
            EXPECT_EQ(bar->btnLists()[i]->geometry(), QRectF(x, 0, w, 44).toRect());
            EXPECT_TRUE(BYListBar::dotOf(bar->btnLists()[i])->isVisibleTo(bar));
            x += w + 32;
        }
        EXPECT_DOUBLE_EQ(bar->maxWidth(), x);
        EXPECT_EQ(bar->contentSize().width(), int(std::ceil(x)));
        // Gives a moving underline time to come to rest. It is 3 high from y 41, so it ends on the
        // bar's bottom edge at 44.
        settle(700);
        if (titles.isEmpty())
            EXPECT_EQ(bar->btnBackView()->geometry(), QRect(10, 41, 46, 3));
        else
            EXPECT_EQ(
                bar->btnBackView()->geometry(), QRect(bar->btnLists()[0]->x(), 41, bar->btnLists()[0]->width(), 3));
        // value(0) gives a null button for the empty list, so this also checks that nothing is
        // chosen then.
        EXPECT_EQ(bar->btnSelect(), bar->btnLists().value(0));
        EXPECT_TRUE(clicks.isEmpty());
    }
}

TEST_F(ChannelBarTest, ChoosingReportsOnceAndTheUnderlineFollows)
{
    BYListBar* bar = makeBar({ "推荐", "健康资讯", "医院动态" }, ids(3));
    bar->btnLists()[0]->click();
    settle(700);
    EXPECT_TRUE(clicks.isEmpty());

    bar->btnLists()[2]->click();
    settle(700);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].title, QStringLiteral("医院动态"));
    EXPECT_EQ(clicks[0].index, 2);
    EXPECT_EQ(clicks[0].id, 3);
    EXPECT_EQ(bar->btnBackView()->x(), bar->btnLists()[2]->x());
    EXPECT_EQ(bar->btnBackView()->width(), bar->btnLists()[2]->width());
    // Four subviews: the bar does not scroll.
    EXPECT_EQ(bar->contentOffset(), QPoint(0, 0));
}

TEST_F(ChannelBarTest, AFarRightTitleScrollsTheBarToItsEnd)
{
    const QStringList titles = { "推荐", "健康资讯", "医院动态", "医学前沿", "行业政策", "用药指南", "科普", "名医" };
    BYListBar* bar = makeBar(titles, ids(int(titles.size())));
    bar->itemClickByScrollerWithIndex(7);
    settle(700);
    // The bar is 375 wide but the end is counted with 350, so the content stops 25 short of the
    // bar's right edge.
    EXPECT_EQ(bar->contentOffset(), QPoint(bar->contentSize().width() - 350, 0));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].index, 7);
    bar->itemClickByScrollerWithIndex(0);
    settle(700);
    EXPECT_EQ(bar->contentOffset(), QPoint(0, 0));
}

TEST_F(ChannelBarTest, EqualTitlesReportTheFirstOnesPlaceAndId)
{
    BYListBar* bar = makeBar({ "推荐", "健康", "推荐" }, { "7", "8", "9" });
    bar->btnLists()[1]->click();
    bar->btnLists()[2]->click();
    ASSERT_EQ(clicks.size(), 2);
    // The third button was clicked, but its place is looked up by title, and the first match is
    // index 0 with id 7, not index 2 with id 9. A title that is not found also gives 0, so 0 does
    // not prove that the title exists.
    EXPECT_EQ(clicks[1].index, 0);
    EXPECT_EQ(clicks[1].id, 7);
    EXPECT_EQ(bar->findIndexOfListsWithTitle(QStringLiteral("无")), 0);
}

TEST_F(ChannelBarTest, EditorOperationsChangeTheBar)
{
    BYListBar* bar = makeBar({ "推荐", "健康", "医院", "前沿" }, ids(4));
    int arrowChanges = 0;
    bar->setArrowChange([&] { ++arrowChanges; });

    // Selecting goes by title: the index passed is 0 while the title stands at 2.
    bar->operationFromBlock(0, QStringLiteral("医院"), 0);
    EXPECT_EQ(bar->btnSelect()->title(), QStringLiteral("医院"));
    EXPECT_EQ(arrowChanges, 1);

    bar->operationFromBlock(1, QStringLiteral("前沿"), 1);
    EXPECT_EQ(bar->visibleItemList(), (QStringList { "推荐", "前沿", "健康", "医院" }));
    // The ids travel with their titles: channel 4 moves from the last place to place 1 in both
    // lists.
    EXPECT_EQ(bar->visibleIndexM(), (QStringList { "1", "4", "2", "3" }));
    EXPECT_EQ(bar->btnLists()[1]->title(), QStringLiteral("前沿"));

    bar->operationFromBlock(2, QStringLiteral("推荐"), 0);
    EXPECT_EQ(bar->visibleItemList().last(), QStringLiteral("推荐"));

    // Removing the chosen title chooses the first one.
    bar->operationFromBlock(3, QStringLiteral("医院"), 0);
    EXPECT_EQ(bar->visibleItemList(), (QStringList { "前沿", "健康", "推荐" }));
    EXPECT_EQ(bar->btnLists().size(), 3);
    EXPECT_EQ(bar->btnSelect()->title(), QStringLiteral("前沿"));

    // An added title has no id: it reports channel 0.
    clicks.clear();
    // Adding also selects: the new title goes to the end, becomes the chosen one and is reported
    // at once, here with index 3.
    bar->operationFromBlock(4, QStringLiteral("新频道"), 0);
    EXPECT_EQ(bar->visibleItemList().last(), QStringLiteral("新频道"));
    EXPECT_EQ(bar->btnSelect()->title(), QStringLiteral("新频道"));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].index, 3);
    EXPECT_EQ(clicks[0].id, 0);
}

class ChannelEditorTest : public ChannelBarTest {
protected:
    void SetUp() override
    {
        ChannelBarTest::SetUp();
        hostWidget->resize(375, 667);
        bar = makeBar({ "推荐", "健康", "医院", "前沿", "政策" }, ids(5));
        list = new BYDetailsList(hostWidget.get());
        list->setGeometry(0, 44, 375, 600);
        // The upper group holds the same titles as the bar. Operations name a title, so the two
        // must start out equal for the bar to find what the grid moves.
        list->setListAll({ { "推荐", "健康", "医院", "前沿", "政策" }, { "科普", "名医" } });
        list->opertionFromItemBlock = [this](int operation, const QString& name, int index) {
            operations << operation;
            bar->operationFromBlock(operation, name, index);
        };
        deleteBar = new BYDeleteBar(hostWidget.get());
        deleteBar->setGeometry(0, 0, 375, 44);
        // A long press takes the same path as a click on the sort button. The fixture adds no link
        // from the delete bar back to the grid, so the sort mode must reach the items by itself.
        list->longPressedBlock = [this] { deleteBar->sortBtnClick(deleteBar->sortBtn()); };
    }
    // Searches the upper group alone and gives null for a title in the lower one. The tests use
    // the result unchecked, so they must pass a title that is in the upper group at that moment.
    BYListItem* upper(const QString& name) const
    {
        for (BYListItem* item : list->topView())
            if (item->itemName() == name)
                return item;
        return nullptr;
    }

    BYListBar* bar = nullptr;
    BYDetailsList* list = nullptr;
    BYDeleteBar* deleteBar = nullptr;
    QList<int> operations;
};

TEST_F(ChannelEditorTest, TheGridIsBuiltToItsGeometry)
{
    // 35 is two margins of 10 and three gaps of 5, so four items of 85 fill a row; at 16:9 an item
    // is 47.8125 high. Rows are placed at a pitch of the height plus 5, but the header's position
    // counts the height plus 10 for each row: 2 * 57.8125 + 10 = 125.625, cut to 125.
    const double iw = (375 - 35) / 4.0;
    const double ih = iw * 9 / 16;
    ASSERT_EQ(list->topView().size(), 5);
    ASSERT_EQ(list->bottomView().size(), 2);
    EXPECT_EQ(list->topView()[1]->geometry(), QRectF(iw + 5 + 10, 10, iw, ih).toRect());
    EXPECT_EQ(list->topView()[4]->geometry(), QRectF(10, ih + 5 + 10, iw, ih).toRect());
    const int headerY = int(2 * (ih + 10) + 10);
    EXPECT_EQ(list->sectionHeaderView()->geometry(), QRect(0, headerY, 375, 30));
    EXPECT_EQ(list->bottomView()[1]->geometry(), QRectF(iw + 10 + 10, headerY + 30 + 10, iw, ih).toRect());
    EXPECT_EQ(list->contentSize(), QSize(375, int(headerY + 30 + 10 + (ih + 10) + 50)));
    EXPECT_EQ(list->itemSelect(), list->topView()[0]);
    EXPECT_FALSE(list->topView()[0]->deleteBtn());
    EXPECT_TRUE(list->topView()[1]->deleteBtn());
    // No items still count as one row: 47.8125 + 20 = 67.8125, cut to 67.
    EXPECT_EQ(BYEditorGeometry::topViewMaxY(0), int(ih + 10 + 10));

    // Only an upper group still counts one lower row.
    auto* lone = new BYDetailsList(hostWidget.get());
    lone->setListAll({ { "推荐" } });
    const int loneHeader = int(ih + 10 + 10);
    EXPECT_EQ(lone->contentSize().height(), int(loneHeader + 30 + 10 + (ih + 10) + 50));
}

TEST_F(ChannelEditorTest, TheSortButtonSwitchesSortModeForEveryItem)
{
    BYListItem* item = upper(QStringLiteral("健康"));
    // Outside sort mode hiddenBtn takes the taps on an item. Sort mode hides it and attaches the
    // pan to upper items so that they can be dragged; the lower item checked here gets none.
    EXPECT_TRUE(item->hiddenBtn()->isVisibleTo(item));
    deleteBar->sortBtn()->click();
    EXPECT_EQ(deleteBar->sortBtn()->title(), QStringLiteral("完成"));
    EXPECT_TRUE(deleteBar->hitText()->isVisibleTo(deleteBar));
    EXPECT_EQ(deleteBar->hitText()->text(), QStringLiteral("拖拽可以排序"));
    EXPECT_FALSE(item->hiddenBtn()->isVisibleTo(item));
    EXPECT_TRUE(item->deleteBtn()->isVisibleTo(list->widget()));
    EXPECT_TRUE(item->isPanAttached());
    EXPECT_FALSE(list->bottomView()[0]->isPanAttached());

    deleteBar->sortBtn()->click();
    EXPECT_EQ(deleteBar->sortBtn()->title(), QStringLiteral("排序"));
    EXPECT_FALSE(deleteBar->hitText()->isVisibleTo(deleteBar));
    EXPECT_TRUE(item->hiddenBtn()->isVisibleTo(item));
    EXPECT_FALSE(item->isPanAttached());
}

TEST_F(ChannelEditorTest, TapsAndLongPressReachTheBar)
{
    // Outside sort mode: an upper tap selects, a lower tap adds.
    upper(QStringLiteral("前沿"))->hiddenBtn()->click();
    EXPECT_EQ(bar->btnSelect()->title(), QStringLiteral("前沿"));
    list->bottomView()[0]->hiddenBtn()->click();
    EXPECT_EQ(bar->visibleItemList().last(), QStringLiteral("科普"));
    EXPECT_EQ(list->topView().last()->itemName(), QStringLiteral("科普"));

    // A long press starts sort mode; there a tap on an upper item removes it from the bar.
    upper(QStringLiteral("健康"))->longPress();
    EXPECT_EQ(deleteBar->sortBtn()->title(), QStringLiteral("完成"));
    upper(QStringLiteral("医院"))->click();
    EXPECT_FALSE(bar->visibleItemList().contains(QStringLiteral("医院")));
    EXPECT_EQ(list->bottomView()[0]->itemName(), QStringLiteral("医院"));
    EXPECT_EQ(operations, (QList<int> { 0, 4, 3 }));
    settle(400);
    EXPECT_EQ(list->bottomView()[0]->geometry(), list->bottomView()[0]->lowerFrame(0));
}

TEST_F(ChannelEditorTest, DragsMoveByTheirPlace)
{
    deleteBar->sortBtn()->click();
    BYListItem* item = upper(QStringLiteral("前沿"));
    const int maxY = item->TopViewMaxY();

    // Over the first place: it lands at 1.
    item->dragTo(QRectF(BYListItem::upperFrame(0)).center(), false, false);
    // Dropped on place 0 yet placed at 1: the first title keeps its place.
    EXPECT_EQ(list->topView().indexOf(item), 1);
    EXPECT_EQ(bar->visibleItemList().indexOf(QStringLiteral("前沿")), 1);

    // Exactly 50 under the upper group, outside it: nothing.
    const QList<BYListItem*> before = list->topView();
    item->dragTo(QPointF(370, maxY + 50), false, false);
    EXPECT_EQ(list->topView(), before);

    // Just above that line: to the end; below it: out of the bar.
    item->dragTo(QPointF(370, maxY + 49), false, false);
    EXPECT_EQ(list->topView().last(), item);
    EXPECT_EQ(bar->visibleItemList().last(), QStringLiteral("前沿"));
    item->dragTo(QPointF(200, maxY + 51), false, false);
    EXPECT_EQ(list->bottomView().first(), item);
    EXPECT_FALSE(bar->visibleItemList().contains(QStringLiteral("前沿")));
    // The drag to exactly 50 reported nothing, hence three codes for four drags.
    EXPECT_EQ(operations, (QList<int> { 1, 2, 3 }));
}

} // namespace
} // namespace channelbartest
