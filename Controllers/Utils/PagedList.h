#pragma once

#include "Platform/ui/RefreshFooter.h"
#include "Platform/ui/RefreshHeader.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace platform {
class TableView;
}

// What a list loaded page by page keeps: the page numbers the server reported with the last page
// received, the pull header that loads the first page and the footer that loads the next.
class PagedList final {
public:
    int pageindex() const { return m_pageindex; }
    int pagecount() const { return m_pagecount; }
    int pagesize() const { return m_pagesize; }
    void take(int pagecount, int pageindex, int pagesize);
    // "pagecount", "pageindex" and "pagesize" of a page object, numbers or text.
    void take(const QJsonObject& page);
    // The page after the last one received: it becomes the current page only once it has arrived, so
    // a page that failed is asked for again by the next load-more. None past the last page.
    std::optional<int> nextPage() const;

    platform::RefreshHeader* header() const { return m_header; }
    platform::RefreshFooter* footer() const { return m_footer; }
    // The pull header over the table, loading the first page at once.
    void addHeader(platform::TableView* table, std::function<void()> loadFirst);
    // A load-more footer under the table; the table owns it.
    platform::RefreshFooter* addFooter(platform::TableView* table, std::function<void()> loadMore);
    void endHeader();
    // The footer stops saying it loads, where it does.
    void endFooter();
    // The footer says all is loaded.
    void endWithNoMoreData();
    // A list that shows no footer once all is loaded drops it.
    void removeFooter();

private:
    int m_pageindex = 0;
    int m_pagecount = 0;
    int m_pagesize = 0;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<platform::RefreshFooter> m_footer;
};
