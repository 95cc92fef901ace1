/*
 * Checks the page bookkeeping and the refresh controls of PagedList. Page numbers go in through
 * take, either as three integers or as a JSON object, and come back out through nextPage, which is
 * empty when nothing is left to load. The other tests attach a footer or header to a table and
 * follow its state through loading, ending and removal.
 */
#include "Controllers/Utils/PagedList.h"
#include "Platform/ui/TableView.h"
#include "support/Harness.h"

#include <QJsonObject>

namespace {

using PagedListTest = harness::AppTest;

TEST_F(PagedListTest, NextPageFollowsTheLastPageReceivedAndStopsAfterTheLast)
{
    struct Case {
        int pagecount;
        int pageindex;
        std::optional<int> next;
    };
    // The next page is the index plus one while the index is below the count: 1 of 3 gives 2, 3 of
    // 3 gives none. An index past the end, 5 of 2, also gives none.
    for (const Case& c : { Case { 0, 0, std::nullopt }, Case { 3, 1, 2 }, Case { 3, 2, 3 }, Case { 3, 3, std::nullopt },
             Case { 1, 1, std::nullopt }, Case { 2, 5, std::nullopt } }) {
        PagedList pages;
        pages.take(c.pagecount, c.pageindex, 10);
        EXPECT_EQ(pages.nextPage(), c.next) << c.pagecount << "/" << c.pageindex;
    }
}

TEST_F(PagedListTest, NumbersComeFromThePageAsNumbersOrText)
{
    PagedList pages;
    pages.take(QJsonObject { { "pagecount", 4 }, { "pageindex", "2" }, { "pagesize", "10" } });
    EXPECT_EQ(pages.pagecount(), 4);
    EXPECT_EQ(pages.pageindex(), 2);
    EXPECT_EQ(pages.pagesize(), 10);
    EXPECT_EQ(pages.nextPage(), 3);
    // A page without numbers leaves no next page, never the one after a stale index.
    pages.take(QJsonObject {});
    EXPECT_EQ(pages.nextPage(), std::nullopt);
}

TEST_F(PagedListTest, FooterEndsLoadingSaysAllIsLoadedAndGoes)
{
    platform::TableView table(platform::TableView::Style::Plain);
    PagedList pages;
    int loads = 0;
    // Without a footer the endings do nothing.
    pages.endFooter();
    pages.endWithNoMoreData();
    platform::RefreshFooter* footer = pages.addFooter(&table, [&] { ++loads; });
    ASSERT_EQ(pages.footer(), footer);
    // Refreshing runs the load block before the call returns, so the count can be checked straight
    // away.
    footer->beginRefreshing();
    EXPECT_EQ(loads, 1);
    pages.endFooter();
    EXPECT_EQ(footer->state(), platform::RefreshFooter::State::Idle);
    pages.endWithNoMoreData();
    EXPECT_EQ(footer->state(), platform::RefreshFooter::State::NoMoreData);
    // NoMoreData must survive a later endFooter, which returns only a loading footer to Idle here.
    pages.endFooter();
    EXPECT_EQ(footer->state(), platform::RefreshFooter::State::NoMoreData);
    pages.removeFooter();
    EXPECT_EQ(pages.footer(), nullptr);
}

TEST_F(PagedListTest, HeaderLoadsTheFirstPageAtOnceUntilEnded)
{
    platform::TableView table(platform::TableView::Style::Plain);
    PagedList pages;
    int loads = 0;
    pages.endHeader();
    pages.addHeader(&table, [&] { ++loads; });
    ASSERT_NE(pages.header(), nullptr);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(pages.header()->isRefreshing());
    pages.endHeader();
    EXPECT_FALSE(pages.header()->isRefreshing());
}

} // namespace
