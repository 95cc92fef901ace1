/*
 * Shows a doctor's fans as a paged table, with a refresh header and, when there is more than one
 * page, a footer that loads the next. Both end up in send() and differ only in tag and page
 * number; onRequestFinished uses the tag to decide whether the rows replace the list or are added
 * to it. m_pages holds the paging figures, fed from each successful reply and asked for the next
 * page by the footer. viewDidLoad has to come first, as the reply handler uses the labels it
 * creates.
 */
#include "Controllers/Profile/FansVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/FansCell.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Contacts/FansModel.h"
#include "Network/Endpoints.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

namespace fans_vc_detail {
constexpr int kSmileSide = 80;
} // namespace fans_vc_detail

FansVC::FansVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void FansVC::viewDidLoad()
{
    namespace d = fans_vc_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    backBtn();
    setCustomLabP(QStringLiteral("我的粉丝"));
    hideTabbar();
    const QSize screen = platform::MainScreen::main().bounds();
    m_baseTable = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_baseTable->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_smileImg = imageView(m_baseTable, QStringLiteral("expression"),
        QRect((screen.width() - d::kSmileSide) / 2, 120, d::kSmileSide, d::kSmileSide));
    m_smileImg->setScaledContents(true);
    // The text sits 20 below the picture: the picture covers y = 120 to 199, so the label starts
    // at 199 + 1 + 20 = 220. Both stay hidden until a reply shows whether the list is empty.
    m_statusLab = plainLabel(m_baseTable, QString::fromUtf8(kEmptyText), ProfileStyle::kEmptyStatus,
        QRect(0, m_smileImg->geometry().bottom() + 1 + 20, screen.width(), 24));
    m_smileImg->hide();
    m_statusLab->hide();
    // Must precede the first request for a cell, because cellForRowAtIndexPath dequeues by index
    // path and uses the result without creating one itself.
    m_baseTable->registerCell(QString::fromLatin1(FansCell::kReuseIdentifier), [] { return new FansCell; });
    m_baseTable->setBackgroundColor(AppStyle::kBackground);
    m_baseTable->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_baseTable->setScrollEnabled(true);
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    // Only the header is set up here; the footer waits until a reply reports a second page.
    m_pages.addHeader(m_baseTable, [this] { headerRereshing(); });
}

// Page number and page size travel as strings. The tag is what later tells a refresh from a
// further page.
void FansVC::send(const QString& tag, int page)
{
    post(tag, endpoint::attention::doctor::list, RecordClass::of<FansModel>(),
        { { "access_token", AccountTool::token() }, { "page_index", QVariant(QString::number(page)) },
            { "page_size", QVariant(QString::number(kPageSize)) } });
}

void FansVC::headerRereshing()
{
    // Pages are counted from 1, so a refresh starts the list over from there.
    send(QString::fromLatin1(kFirstPageTag), 1);
}

void FansVC::footerRereshing()
{
    const std::optional<int> next = m_pages.nextPage();
    // With no page left nothing is sent, so no reply would come to end the footer; it is ended
    // here instead.
    if (!next) {
        m_pages.endWithNoMoreData();
        return;
    }
    send(QString::fromLatin1(kNextPageTag), *next);
}

void FansVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    // The paging figures come from the raw "data" object and the rows from the typed record.
    // Without a result the object is simply empty.
    const QJsonObject page = result ? result->value(QStringLiteral("data")).toObject() : QJsonObject();
    const auto fans = record_cast<FansModel>(response);
    if (tag == QLatin1String(kFirstPageTag) && status == 200) {
        // Replaces the list, so a refresh also drops the further pages loaded before. A failed
        // refresh does not get here and keeps the old rows.
        m_dataList = fans ? fans->list : QList<ListModel>();
        m_pages.take(page);
        // Read after take(), which brings in this reply's figures. With fewer than two pages the
        // list itself decides whether the empty notice shows.
        if (m_pages.pagecount() < 2) {
            m_smileImg->setVisible(m_dataList.isEmpty());
            m_statusLab->setVisible(m_dataList.isEmpty());
        } else {
            m_pages.addFooter(m_baseTable, [this] { footerRereshing(); });
            m_smileImg->hide();
            m_statusLab->hide();
        }
    } else if (tag == QLatin1String(kNextPageTag)) {
        if (status == 200) {
            m_pages.take(page);
            if (fans)
                m_dataList.append(fans->list);
        }
        // Ended on failure as well, or the footer would go on showing that it loads.
        m_pages.endFooter();
    }
    if (m_baseTable)
        m_baseTable->reloadData();
    // Reached by successful and failed replies alike, so the header does not stay in its
    // refreshing state.
    m_pages.endHeader();
}

int FansVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataList.size());
}

platform::TableViewCell* FansVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<FansCell>(indexPath);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // A row beyond the list leaves the cell unfilled rather than reading past the end.
    if (indexPath.row < m_dataList.size())
        cell->fillDataWithInfo(m_dataList[indexPath.row]);
    return cell;
}

int FansVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // The row's height is the one a filled row gives itself.
    if (indexPath.row >= m_dataList.size())
        return 0;
    // One hidden cell is kept and refilled to measure row after row, which spares building a cell
    // for each height. As a child of the screen it would otherwise show along with it.
    if (!m_template) {
        m_template = new FansCell(this);
        m_template->hide();
    }
    m_template->fillDataWithInfo(m_dataList[indexPath.row]);
    return m_template->height();
}

int FansVC::heightForHeaderInSection(platform::TableView*, int)
{
    // Has to match the height of the view made in viewForHeaderInSection, also 10.
    return 10;
}

int FansVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

QWidget* FansVC::viewForHeaderInSection(platform::TableView*, int)
{
    // Created without a parent and handed to the table that asked for it.
    auto* view = new QWidget;
    view->resize(platform::MainScreen::main().width(), 10);
    fillBackground(view, AppStyle::kBackground);
    return view;
}
