/*
 * Declares the page widget that the news screen's paged view creates and reuses, one channel at a
 * time. The screen hands it a list and a page count and installs three blocks; the page in turn
 * serves its table as both data source and delegate. Because pages are reused, the list, count and
 * blocks belong to whichever channel was shown last and have to be set together.
 */
#pragma once

#include "Models/Messages/ListMod.h"
#include "Platform/ui/CellHeightCache.h"
#include "Platform/ui/RefreshFooter.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class TransitionView;
class NewsArticleCell;

// One page of the news screen: a channel's articles in rows of three kinds, pull-down refresh,
// load-more, "当前无内容" while empty, and the read marks kept in "newsRed". The news screen owns the
// requests; the page hands it the taps through its blocks.
class NewsCollectionViewCell final : public QWidget,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate {
    Q_OBJECT
public:
    // NewsViewController registers and dequeues pages under this name, so both uses have to stay
    // on the same constant.
    static constexpr auto kReuseIdentifier = "NewsCollectionViewCell";

    using RowBlock = std::function<void(int row)>;
    using TableBlock = std::function<void(platform::TableView* table)>;

    explicit NewsCollectionViewCell(QWidget* parent = nullptr);

    void setDataList(const QList<ListMod>& list);
    // Refers to the page's own list, so the contents change with the next setDataList; copy it to
    // keep it.
    const QList<ListMod>& dataList() const { return m_dataList; }
    // NewsViewController passes 2 when the channel may have more articles and 0 when it has none
    // to load.
    void setPageCount(int pageCount);
    int pageCount() const { return m_pageCount; }
    // Replaces the earlier block, which matters on reuse: the old one still holds the previous
    // channel's position.
    void setBlock(RowBlock block) { m_block = std::move(block); }
    void setRefreshBlock(TableBlock block) { m_refreshBlock = std::move(block); }
    void setUpRefreshBlock(TableBlock block) { m_upRefreshBlock = std::move(block); }

    void headRefrash();
    void footerRereshing();

    platform::TableView* baseTable() const { return m_baseTable; }
    TransitionView* transView() const { return m_transView; }
    const QStringList& IDArray() const { return m_IDArray; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    platform::RefreshFooter* refreshFooter() const { return m_footer; }
    const platform::CellHeightCache& heightCache() const { return m_heights; }

    // The kind of row for the article's picture count.
    static QString reuseIdentifierFor(const ListMod& article);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static QStringList readIds();
    NewsArticleCell* templateFor(const QString& identifier);

    platform::TableView* m_baseTable;
    TransitionView* m_transView;
    QList<ListMod> m_dataList;
    int m_pageCount = 0;
    RowBlock m_block;
    TableBlock m_refreshBlock;
    TableBlock m_upRefreshBlock;
    QStringList m_IDArray;
    // Reads null once the widget is destroyed, so test the header and footer before each use.
    QPointer<platform::RefreshHeader> m_header;
    QPointer<platform::RefreshFooter> m_footer;
    platform::CellHeightCache m_heights;
    QHash<QString, NewsArticleCell*> m_templates;
};
