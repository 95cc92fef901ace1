/*
 * Keeps the paging numbers and the two refresh controls of a table. Callers record a received page
 * with take(), ask nextPage() what to load, and end the header or footer afterwards.
 */
#include "Controllers/Utils/PagedList.h"

#include "Models/Base/JsonNumber.h"

void PagedList::take(int pagecount, int pageindex, int pagesize)
{
    m_pagecount = pagecount;
    m_pageindex = pageindex;
    m_pagesize = pagesize;
}

void PagedList::take(const QJsonObject& page)
{
    take(JsonNumber::integerOf<int>(page.value(QStringLiteral("pagecount"))),
        JsonNumber::integerOf<int>(page.value(QStringLiteral("pageindex"))),
        JsonNumber::integerOf<int>(page.value(QStringLiteral("pagesize"))));
}

std::optional<int> PagedList::nextPage() const
{
    // Page 2 of 3 gives 3, and page 3 of 3 gives none. Before any take() both numbers are 0, so 1
    // > 0 gives none as well.
    const int next = m_pageindex + 1;
    if (next > m_pagecount)
        return std::nullopt;
    return next;
}

void PagedList::addHeader(platform::TableView* table, std::function<void()> loadFirst)
{
    m_header = new platform::RefreshHeader(table, std::move(loadFirst));
    m_header->beginRefreshing();
}

platform::RefreshFooter* PagedList::addFooter(platform::TableView* table, std::function<void()> loadMore)
{
    m_footer = new platform::RefreshFooter(table, std::move(loadMore));
    return m_footer;
}

void PagedList::endHeader()
{
    if (m_header)
        m_header->endRefreshing();
}

void PagedList::endFooter()
{
    if (m_footer && m_footer->isRefreshing())
        m_footer->endRefreshing();
}

void PagedList::endWithNoMoreData()
{
    if (m_footer)
        m_footer->endRefreshingWithNoMoreData();
}

void PagedList::removeFooter()
{
    // deleteLater() keeps the footer alive until control is back in the event loop, so this may
    // run inside the footer's own callback.
    if (m_footer)
        m_footer->deleteLater();
    m_footer = nullptr;
}
