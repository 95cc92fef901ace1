/*
 * Shows one list of articles in a table, with pull to refresh, a footer for further pages and a
 * cover view while the list is empty. setDataList feeds the table, which asks back for row heights
 * and cells; both choose the row type through reuseIdentifierFor, so a height matches the cell it
 * is for. Selecting a row records its id under the key that NewsArticleCell reads for its grey
 * title. Call setDataList before setPageCount, which looks at the current list.
 */
#include "Controllers/News/NewsCollectionViewCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/News/NewsArticleCell.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/News/TransitionView.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/EdgePinning.h"
#include "Platform/ui/MainScreen.h"

#include <algorithm>

NewsCollectionViewCell::NewsCollectionViewCell(QWidget* parent)
    : QWidget(parent)
    , m_baseTable(new platform::TableView(platform::TableView::Style::Grouped, this))
    , m_transView(new TransitionView(this))
{
    m_IDArray = readIds();
    m_transView->hide();
    platform::pinToParentEdges(m_transView);
    // The row types are registered before the data source is set and the first reload, so
    // cellForRowAtIndexPath can dequeue by identifier.
    m_baseTable->registerCell(
        QString::fromLatin1(OnlyTextViewCell::kReuseIdentifier), [] { return new OnlyTextViewCell; });
    m_baseTable->registerCell(QString::fromLatin1(OneImgCell::kReuseIdentifier), [] { return new OneImgCell; });
    m_baseTable->registerCell(QString::fromLatin1(MoreImgCell::kReuseIdentifier), [] { return new MoreImgCell; });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    m_baseTable->setBackgroundColor(NewsStyle::kPageBackground);
    m_baseTable->show();
    // The table was shown after the cover view was created; raising keeps the cover view on top
    // when it is made visible.
    m_transView->raise();
    m_header = new platform::RefreshHeader(m_baseTable, [this] { headRefrash(); });
    m_baseTable->reloadData();
}

// With nothing stored, the invalid QVariant converts to an empty list.
QStringList NewsCollectionViewCell::readIds()
{
    return platform::Services::defaults().objectForKey(NewsArticleCell::kReadKey).toStringList();
}

// Goes by imgcount and not by the length of the image list; values other than 0 and 1 give the row
// with three pictures.
QString NewsCollectionViewCell::reuseIdentifierFor(const ListMod& article)
{
    if (article.imgcount == 0)
        return QString::fromLatin1(OnlyTextViewCell::kReuseIdentifier);
    if (article.imgcount == 1)
        return QString::fromLatin1(OneImgCell::kReuseIdentifier);
    return QString::fromLatin1(MoreImgCell::kReuseIdentifier);
}

// The size test must come first, since std::equal reads as many entries of the new list as the old
// one has. Going from 20 articles to 40 with the same first 20 keeps their heights; a changed id
// or imgcount among them clears the cache.
void NewsCollectionViewCell::setDataList(const QList<ListMod>& list)
{
    // A longer page of the same list keeps the heights already measured; another list starts over.
    const bool extends = list.size() >= m_dataList.size()
        && std::equal(m_dataList.begin(), m_dataList.end(), list.begin(),
            [](const ListMod& a, const ListMod& b) { return a.id == b.id && a.imgcount == b.imgcount; });
    if (!extends)
        m_heights.invalidate();
    m_dataList = list;
    m_transView->setVisible(list.isEmpty());
    m_baseTable->reloadData();
}

void NewsCollectionViewCell::setPageCount(int pageCount)
{
    m_pageCount = pageCount;
    if (pageCount > 0) {
        // A new footer replaces the old one, which an earlier call may have left in its state of
        // no more data.
        delete m_footer;
        m_footer = new platform::RefreshFooter(m_baseTable, [this] { footerRereshing(); });
        m_footer->show();
        return;
    }
    if (!m_footer)
        return;
    // Without further pages the footer stays to say so, but is hidden when there are no articles
    // above it.
    m_footer->setVisible(!m_dataList.isEmpty());
    m_footer->endRefreshingWithNoMoreData();
}

void NewsCollectionViewCell::headRefrash()
{
    if (m_refreshBlock)
        m_refreshBlock(m_baseTable);
}

void NewsCollectionViewCell::footerRereshing()
{
    if (m_upRefreshBlock)
        m_upRefreshBlock(m_baseTable);
}

void NewsCollectionViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The table is not pinned to the edges as the cover view is, so it is resized here.
    m_baseTable->setGeometry(rect());
}

// Keeps one hidden cell per row type, made on first use and owned by this widget, so that heights
// can be measured without taking cells from the table.
NewsArticleCell* NewsCollectionViewCell::templateFor(const QString& identifier)
{
    NewsArticleCell* cell = m_templates.value(identifier);
    if (cell)
        return cell;
    if (identifier == QLatin1String(OnlyTextViewCell::kReuseIdentifier))
        cell = new OnlyTextViewCell(this);
    else if (identifier == QLatin1String(OneImgCell::kReuseIdentifier))
        cell = new OneImgCell(this);
    else
        cell = new MoreImgCell(this);
    cell->hide();
    m_templates.insert(identifier, cell);
    return cell;
}

int NewsCollectionViewCell::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataList.size());
}

platform::TableViewCell* NewsCollectionViewCell::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const ListMod& article = m_dataList[indexPath.row];
    auto* cell = tableView->dequeue<NewsArticleCell>(reuseIdentifierFor(article), indexPath);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->setListMod(article);
    return cell;
}

int NewsCollectionViewCell::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // The table may still ask for a row that a shorter list no longer has.
    if (indexPath.row >= m_dataList.size())
        return 0;
    const ListMod& article = m_dataList[indexPath.row];
    return m_heights.heightForIndexPath(indexPath, [&] {
        NewsArticleCell* cell = templateFor(reuseIdentifierFor(article));
        // Filling comes before fittingHeight, which reads the texts and frames that setListMod
        // leaves behind.
        cell->setListMod(article);
        return cell->fittingHeight();
    });
}

int NewsCollectionViewCell::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

int NewsCollectionViewCell::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

// Marks the article read, tells the owner and then reloads. The row and id are copied first,
// because the callback might replace the list.
void NewsCollectionViewCell::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= m_dataList.size())
        return;
    const int row = indexPath.row;
    const int id = m_dataList[row].id;
    // Read afresh: another page may have added marks since this one last looked.
    m_IDArray = readIds();
    // An id is added once, however often the article is opened.
    if (std::none_of(m_IDArray.begin(), m_IDArray.end(), [id](const QString& s) { return s.toInt() == id; })) {
        m_IDArray.push_back(QString::number(id));
        platform::UserDefaults& defaults = platform::Services::defaults();
        defaults.setObject(NewsArticleCell::kReadKey, m_IDArray);
        defaults.synchronize();
    }
    if (m_block)
        m_block(row);
    // The reload fills the visible rows again, and setListMod then finds the stored id and greys
    // the title.
    m_baseTable->reloadData();
}
