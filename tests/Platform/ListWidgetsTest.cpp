/*
 * Tests the list widgets by acting on them as a user would and reading back offsets, captions and
 * counters: pull to refresh, load more, cached row heights, slide tabs and remote pictures. The
 * fixture supplies a shown table of thirty rows, to which refresh headers and footers are
 * attached. Steps that animate are followed by a settling time, and network steps by a wait on the
 * test server. A short check of the URL opener's scheme test closes the set.
 */
#include "support/Harness.h"

#include "Platform/UrlOpener.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/CellHeightCache.h"
#include "Platform/ui/RefreshFooter.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/SlideTabView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTest>

using platform::IndexPath;
using platform::TableView;

namespace {

// An empty reuse queue gives null, and a new cell is then made under the same identifier, so the
// table can find it for reuse later.
struct Rows final : platform::TableViewDataSource {
    int count = 30;
    int numberOfRowsInSection(TableView*, int) override { return count; }
    platform::TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath&) override
    {
        auto* cell = table->dequeueReusableCell(QStringLiteral("row"));
        return cell ? cell
                    : new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("row"));
    }
};

class ListWidgetsTest : public harness::AppTest {
protected:
    // The table gets its size and data source before the reload, since the reload works from both.
    void SetUp() override
    {
        AppTest::SetUp();
        table = std::make_unique<TableView>();
        table->resize(375, 500);
        table->setDataSource(&rows);
        table->show();
        table->reloadData();
    }
    // The table goes while the harness is still up, and before the rows it points to, which are a
    // member of the fixture.
    void TearDown() override
    {
        table.reset();
        AppTest::TearDown();
    }
    // Moves in ten steps and leaves the button down, so a test can read the header in mid-pull.
    // With dy 60 the pointer passes 106, 112 and so on up to 160.
    void drag(int dy)
    {
        QTest::mousePress(table.get(), Qt::LeftButton, {}, QPoint(100, 100));
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(table.get(), QPoint(100, 100 + dy * step / 10));
    }
    // Takes the same dy as the drag before it, so that the release happens where the last move
    // ended and adds no travel.
    void letGo(int dy) { QTest::mouseRelease(table.get(), Qt::LeftButton, {}, QPoint(100, 100 + dy)); }

    Rows rows;
    std::unique_ptr<TableView> table;
};

// Pulled past its height and let go, the header stays open and refreshing until it is ended; a
// shorter pull springs back without refreshing.
TEST_F(ListWidgetsTest, PullToRefreshRunsOnceReleasedFarEnough)
{
    int refreshed = 0;
    auto* header = new platform::RefreshHeader(table.get(), [&] { ++refreshed; });
    drag(60); // half speed past the top: 30 points
    EXPECT_EQ(header->text(), "下拉可以刷新");
    letGo(60);
    settle(400);
    EXPECT_EQ(refreshed, 0);

    // Half speed again: 160 points of travel pull the table 80, which is past the header's height
    // where the earlier 30 was not.
    drag(160); // 80 points
    EXPECT_EQ(header->text(), "松开立即刷新");
    letGo(160);
    // Checked before any settling: the refresh starts with the release itself, not when the header
    // has finished moving.
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->text(), "正在刷新数据中...");
    settle(400);
    // A negative offset means the table rests below its top, with exactly the header's height left
    // open above the first row.
    EXPECT_EQ(table->contentOffset().y(), -platform::RefreshHeader::kHeight);
    header->beginRefreshing(); // already refreshing: nothing more
    EXPECT_EQ(refreshed, 1);
    header->endRefreshing();
    settle(400);
    EXPECT_EQ(table->contentOffset().y(), 0);
    // The inset has to return to zero together with the offset, or the table would go on resting
    // with a gap at its top.
    EXPECT_EQ(table->contentInset().top(), 0);
}

// An answer that comes before the header has slid open closes it all the same.
TEST_F(ListWidgetsTest, RefreshEndedWhileOpeningClosesTheHeader)
{
    auto* header = new platform::RefreshHeader(table.get(), [] {});
    header->beginRefreshing();
    // No settling between the two calls, so the end arrives while the opening has yet to finish.
    header->endRefreshing();
    settle(400);
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_FALSE(header->isRefreshing());
}

// Scrolling the footer into view loads once; a reload that moves the content does not; after "no
// more data" nothing loads until it is reset.
TEST_F(ListWidgetsTest, LoadMoreRunsWhenTheEndIsScrolledTo)
{
    int loads = 0;
    auto* footer = new platform::RefreshFooter(table.get(), [&] { ++loads; });
    table->reloadData();
    table->setContentOffset(QPoint(0, 200));
    EXPECT_EQ(loads, 0);
    // The offset at which the bottom of the content meets the bottom of the table.
    const int end = table->contentSize().height() - table->height();
    table->setContentOffset(QPoint(0, end));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->text(), "正在加载更多的数据...");
    // Leaves the end by one point and returns while the first load is still under way; this may
    // not start a second one.
    table->setContentOffset(QPoint(0, end - 1));
    table->setContentOffset(QPoint(0, end));
    EXPECT_EQ(loads, 1);
    footer->endRefreshing();
    footer->endRefreshingWithNoMoreData();
    // Going back to the top and down again would normally load, but the no-more-data state holds
    // it off.
    table->setContentOffset(QPoint(0, 0));
    table->setContentOffset(QPoint(0, end));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->text(), "已经全部加载完毕");
    footer->resetNoMoreData();
    // A tap on the footer is a second way to load, and it works again once the state is reset.
    harness::tap(footer);
    EXPECT_EQ(loads, 2);
}

TEST_F(ListWidgetsTest, HeightsAreMeasuredOnceUntilDropped)
{
    platform::CellHeightCache cache;
    int measured = 0;
    // Returns 41, 42, 43 on successive calls, so each height reveals which measurement it came
    // from.
    const auto measure = [&] { return 40 + ++measured; };
    EXPECT_EQ(cache.heightForIndexPath({ 0, 1 }, measure), 41);
    EXPECT_EQ(cache.heightForIndexPath({ 0, 1 }, measure), 41);
    EXPECT_EQ(cache.heightForIndexPath({ 1, 0 }, measure), 42);
    // Drops this one entry, so the next request measures again and gets 43.
    cache.invalidateIndexPath({ 0, 1 });
    EXPECT_EQ(cache.heightForIndexPath({ 0, 1 }, measure), 43);
    cache.invalidate();
    EXPECT_FALSE(cache.contains({ 1, 0 }));
    // Three measurements in all: the count covers the work done and does not go back when entries
    // are dropped.
    EXPECT_EQ(cache.measuredCount(), 3);
}

// Pages of a slide-tab view: made when first shown, three kept, the one dropped discarded; the
// shown page appears and disappears as tabs are chosen while the base screen is on screen.
TEST_F(ListWidgetsTest, SlideTabsMakePagesOnDemandAndKeepThree)
{
    // Pages write into the log of the data source through a plain pointer. The source is declared
    // before the base screen and so is destroyed after it, which keeps the log alive for as long
    // as the pages.
    struct Page final : platform::ViewController {
        QStringList* log;
        int index;
        Page(QStringList* l, int i)
            : log(l)
            , index(i)
        {
        }
        void viewWillAppear(bool animated) override
        {
            ViewController::viewWillAppear(animated);
            *log << QStringLiteral("appear %1").arg(index);
        }
        void viewWillDisappear(bool animated) override
        {
            ViewController::viewWillDisappear(animated);
            *log << QStringLiteral("disappear %1").arg(index);
        }
    };
    struct Source final : platform::SlideTabViewDataSource {
        QStringList log;
        int made = 0;
        int numberOfTabs(platform::SlideTabView*) override { return 4; }
        platform::ViewController* controllerAtIndex(platform::SlideTabView*, int index) override
        {
            ++made;
            return new Page(&log, index);
        }
    } source;
    platform::ViewController base;
    base.resize(375, 600);
    auto* tabs = new platform::SlideTabView(&base);
    tabs->resize(375, 600);
    tabs->setBaseViewController(&base);
    tabs->setDataSource(&source);
    // The base screen is put on screen before the tabs are built, as pages report appearing while
    // their base is showing.
    base.beginAppearanceTransition(true, false);
    base.endAppearanceTransition();
    tabs->buildTabs({ "新订单", "未付款", "待服务", "已结束" });
    EXPECT_EQ(source.made, 1);
    EXPECT_EQ(tabs->items().size(), 4);
    // Four tabs share 375 points: 375 / 4 gives 93 with 3 left over, and the last tab takes the
    // rest, 375 - 279 = 96.
    EXPECT_EQ(tabs->items()[1]->geometry(), QRect(93, 0, 93, 40));
    EXPECT_EQ(tabs->items()[3]->width(), 375 - 3 * 93);
    // A QPointer turns null when its object is deleted, which lets the test see later whether this
    // page was discarded.
    QPointer<platform::ViewController> first = tabs->selectedViewController();
    // The 40-point tab bar is taken from the height of 600, leaving 560 for the page.
    EXPECT_EQ(first->geometry(), QRect(0, 0, 375, 560));

    harness::tap(tabs->items()[2]);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    tabs->setSelectedIndex(3);
    EXPECT_EQ(source.made, 3);
    // Pages 0, 2 and 3 now exist, which just fills the three places, so the first is still there.
    EXPECT_TRUE(first);
    tabs->setSelectedIndex(1); // the fourth page made: the least recently shown (tab 0) goes
    settle(0);
    EXPECT_EQ(source.made, 4);
    EXPECT_FALSE(first);
    EXPECT_EQ(tabs->cachedViewControllers().size(), 3);
    tabs->setSelectedIndex(3); // cached: not made again
    EXPECT_EQ(source.made, 4);
    // The old page disappears before the new one appears. The last entry shows that a cached page
    // appears again without being rebuilt.
    EXPECT_EQ(source.log,
        (QStringList { "appear 0", "disappear 0", "appear 2", "disappear 2", "appear 3", "disappear 3", "appear 1",
            "disappear 1", "appear 3" }));
    settle(platform::SlideTabView::kTrackMs + 50);
    // The track starts at the fourth tab, 3 * 93 = 279, and keeps the common width of 93 although
    // that tab is 96 wide. At y 38 with height 2 it ends on the lower edge of the bar.
    EXPECT_EQ(tabs->track()->geometry(), QRect(279, 38, 93, 2));
}

// Pictures: the placeholder at once; only addresses the policy allows are fetched, and once fetched
// a picture comes from memory (and from disk for a new loader).
TEST_F(ListWidgetsTest, RemotePicturesReplaceThePlaceholderOnlyFromAllowedAddresses)
{
    // The picture is 8 by 8 and the placeholder 4 by 4, so the size of the label's pixmap tells
    // which of them is shown.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    server().on("/a.png", standin::Answer::raw(png, "image/png"));
    server().on("/broken.png", standin::Answer::raw("not a picture", "image/png"));
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::blue);

    QNetworkAccessManager nam;
    const QString disk = tempPath() + QStringLiteral("/images");
    platform::RemoteImageLoader loader(nam, disk);
    QLabel view;
    loader.setImage(&view, QStringLiteral("http://example.com/a.png"), placeholder);
    EXPECT_EQ(view.pixmap().size(), QSize(4, 4));
    loader.setImage(&view, QStringLiteral("javascript:alert(1)"), placeholder);
    // Neither address was fetched: the policy is applied before a request is made, and the label
    // keeps its placeholder.
    EXPECT_EQ(loader.fetchCount(), 0);

    loader.setImage(&view, server().baseUrl() + QStringLiteral("/broken.png"), placeholder);
    // First the request must have arrived, then the server must be idle; checking sooner could
    // pass simply because the answer was still on its way.
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/broken.png").isEmpty(); }));
    harness::waitForServerIdle(server());
    EXPECT_EQ(view.pixmap().size(), QSize(4, 4));

    const QString address = server().baseUrl() + QStringLiteral("/a.png");
    loader.setImage(&view, address, placeholder);
    ASSERT_TRUE(harness::waitUntil([&] { return view.pixmap().size() == QSize(8, 8); }));
    QLabel again;
    loader.setImage(&again, address, placeholder);
    // No wait here: a picture held in memory is set within the call.
    EXPECT_EQ(again.pixmap().size(), QSize(8, 8));
    // The broken picture and the good one make two fetches; the second label added none.
    EXPECT_EQ(loader.fetchCount(), 2);

    // A new loader starts with nothing in memory but shares the directory, so showing the picture
    // without a fetch means it was read from disk.
    platform::RemoteImageLoader fromDisk(nam, disk);
    QLabel third;
    fromDisk.setImage(&third, address, placeholder);
    EXPECT_EQ(third.pixmap().size(), QSize(8, 8));
    EXPECT_EQ(fromDisk.fetchCount(), 0);
}

// Identity papers: fetched and kept in memory, never written to the disk cache, even when the same
// address is asked for later without the mode.
TEST_F(ListWidgetsTest, PrivatePicturesStayOutOfTheDiskCache)
{
    QImage card(8, 8, QImage::Format_RGB32);
    card.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    card.save(&buffer, "PNG");
    server().on("/card.png", standin::Answer::raw(png, "image/png"));

    QNetworkAccessManager nam;
    const QString disk = tempPath() + QStringLiteral("/private-images");
    platform::RemoteImageLoader loader(nam, disk);
    QLabel view;
    const QString address = server().baseUrl() + QStringLiteral("/card.png");
    loader.setImage(&view, address, QPixmap(), platform::RemoteImageLoader::Keeping::MemoryOnly);
    ASSERT_TRUE(harness::waitUntil([&] { return view.pixmap().size() == QSize(8, 8); }));
    QLabel again;
    // Uses the default keeping on purpose. The picture comes from memory without a new fetch, and
    // this request must not write it to disk either.
    loader.setImage(&again, address, QPixmap());
    EXPECT_EQ(again.pixmap().size(), QSize(8, 8));
    EXPECT_EQ(loader.fetchCount(), 1);
    // Looked at after the second request, because that one could have stored the picture.
    EXPECT_TRUE(QDir(disk).isEmpty());
}

TEST(UrlOpener, OnlyPlainSchemesAreLookedUp)
{
    // A semicolon cannot occur in a URL scheme, so the text is refused as a whole; an empty scheme
    // and an empty URL are turned down as well.
    EXPECT_FALSE(platform::DesktopUrlOpener::hasHandlerForScheme(QStringLiteral("tel;rm")));
    EXPECT_FALSE(platform::DesktopUrlOpener::hasHandlerForScheme(QStringLiteral("")));
    EXPECT_FALSE(platform::DesktopUrlOpener().openURL(QUrl()));
}

} // namespace
