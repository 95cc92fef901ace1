/*
 * Lists the gifts in a table with one section per gift. Pulling down, loading the page and the
 * good-at notification all lead to the same request, whose answer replaces the list and reloads
 * the table. The table then asks back for heights and cells, both filled from the same list by
 * section number. A tap on a card's button returns through the delegate call and pushes the desk
 * page for that gift.
 */
#include "Controllers/Gift/GiftVC.h"

#include "Controllers/Gift/GiftViewController.h"
#include "Controllers/Gift/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

GiftVC::GiftVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void GiftVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Registered before the table exists, so an answer may in principle find no table;
    // onRequestFinished checks for that.
    platform::Services::notifications().addObserver(
        GiftStyle::K_Notyfication_ChangeGoodAt, this, [this](const auto&) { headerRereshing(); });
    hideTabbar();
    setCustomLabP(QStringLiteral("精美礼品"));
    setSubViewExternNone();
    backBtn();
    const QSize screen = platform::MainScreen::main().bounds();
    m_baseTable = new platform::TableView(platform::TableView::Style::Plain, view());
    m_baseTable->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_baseTable->setBackgroundColor(GiftStyle::kBackground);
    m_baseTable->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_baseTable->registerCell(QString::fromLatin1(GiftCell::kReuseIdentifier), [] { return new GiftCell; });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    m_header = new platform::RefreshHeader(m_baseTable, [this] { headerRereshing(); });
    // Starts the first load through the header, so it shows the same refreshing state as a pull.
    m_header->beginRefreshing();
}

void GiftVC::headerRereshing()
{
    post(kListTag, endpoint::gift::list, RecordClass::of<DocGiftModel>(), { { "access_token", AccountTool::token() } });
}

void GiftVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status, const std::optional<QString>& msg,
    const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    // Answers are told apart by tag; one for another request must not touch the list.
    if (tag != QLatin1String(kListTag))
        return;
    // The server's own message is preferred; a missing or empty one falls back to the slow network
    // text.
    if (status != 200)
        showMbHudWithInfo(msg && !msg->isEmpty() ? *msg : QString::fromUtf8(GiftStyle::kSlowNetworkText));
    // A failed answer still replaces the list: the server's list, or none.
    m_dataList.clear();
    if (dataList)
        for (const auto& gift : records_cast<DocGiftModel>(*dataList))
            if (gift)
                m_dataList << *gift;
    // Runs after failures too, or the header would go on refreshing.
    if (m_header)
        m_header->endRefreshing();
    // Comes after the list is complete, since the reload makes the table count sections again.
    if (m_baseTable)
        m_baseTable->reloadData();
}

void GiftVC::postWithModel(const DocGiftModel& model)
{
    auto* desk = new GiftViewController;
    // Gift and doctor are set before the push, because the page builds its content from them when
    // it loads.
    desk->docGiftModel = model;
    desk->docModel = docModel;
    desk->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(desk, true);
}

int GiftVC::numberOfSectionsInTableView(platform::TableView*)
{
    // Sections rather than rows, so that the section header can serve as the gap above each card.
    return int(m_dataList.size());
}

int GiftVC::numberOfRowsInSection(platform::TableView*, int)
{
    return 1;
}

platform::TableViewCell* GiftVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<GiftCell>(indexPath);
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // Set on every dequeue; the cell starts without a delegate and would ignore taps.
    cell->rDelegate = this;
    if (indexPath.section < m_dataList.size())
        cell->setDocGiftModel(m_dataList[indexPath.section]);
    return cell;
}

int GiftVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // An index beyond the current list gets no height, just as cellForRowAtIndexPath leaves such a
    // cell unfilled.
    if (indexPath.section >= m_dataList.size())
        return 0;
    if (!m_template) {
        m_template = new GiftCell(this);
        m_template->hide();
    }
    // Runs the full layout of a real cell, including its picture call, so the measured height
    // cannot drift from the one shown.
    m_template->setDocGiftModel(m_dataList[indexPath.section]);
    return m_template->height();
}

int GiftVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

int GiftVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

QWidget* GiftVC::viewForHeaderInSection(platform::TableView*, int)
{
    auto* header = new QWidget;
    header->resize(platform::MainScreen::main().width(), 10);
    fillBackground(header, GiftStyle::kBackground);
    return header;
}

void GiftVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Taps on the row itself do nothing more; only the card's button opens a page.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
