/*
 * Shows a refreshable table of cooperation records, or a picture with a line of text when there
 * are none. The refresh header calls headerRereshing to send the request, and the answer comes
 * back through onRequestFinished, which refills m_dataList. The table callbacks read that list by
 * row index, so it is changed first and the table reloaded after it. A tapped row passes its
 * record to a new detail page on the navigation stack.
 */
#include "Controllers/Services/CooperationService.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/CooperationServerCell.h"
#include "Controllers/Services/PartnerDivideVC.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/RefreshHeader.h"
#include "Session/AccountTool.h"

namespace cooperation_service_detail {

constexpr int kFaceSide = 100;

} // namespace cooperation_service_detail

CooperationService::CooperationService(QWidget* parent)
    : BaseViewController(parent)
{
}

void CooperationService::viewDidLoad()
{
    using namespace cooperation_service_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    backBtn();
    setCustomLabP(QString::fromUtf8(kTitle));
    const QSize screen = platform::MainScreen::main().bounds();
    m_baseTable = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_baseTable->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_baseTable->setBackgroundColor(AppStyle::kBackground);
    m_faceImgView = imageView(
        m_baseTable, QStringLiteral("expression"), QRect((screen.width() - kFaceSide) / 2, 120, kFaceSide, kFaceSide));
    m_faceImgView->setScaledContents(true);
    // QRect::bottom() is top + height - 1, so the + 1 gives the real lower edge: the picture spans
    // 120 to 220 and the text starts at 240.
    m_statusLab = plainLabel(m_baseTable, QString::fromUtf8(kEmptyText), ServicesStyle::kStatus,
        QRect(0, m_faceImgView->geometry().bottom() + 1 + 20, screen.width(), 24));
    // Both stay hidden until the first answer, because before it an empty list does not yet mean
    // that there is nothing to show.
    m_faceImgView->hide();
    m_statusLab->hide();
    m_baseTable->registerCell(
        QString::fromLatin1(CooperationServerCell::kReuseIdentifier), [] { return new CooperationServerCell; });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    m_header = new platform::RefreshHeader(m_baseTable, [this] { headerRereshing(); });
    // The first load starts here, as nothing else in viewDidLoad sends the request. It comes last
    // so that the table and both empty-state widgets exist before an answer can arrive.
    m_header->beginRefreshing();
}

void CooperationService::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    hideTabbar();
}

void CooperationService::headerRereshing()
{
    post(kTag, endpoint::cooperative::list, RecordClass::of<CooperationDivideModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void CooperationService::showEmptyState(bool empty)
{
    if (m_faceImgView)
        m_faceImgView->setVisible(empty);
    if (m_statusLab)
        m_statusLab->setVisible(empty);
}

void CooperationService::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(kTag))
        return;
    // The old rows go before the status is looked at. A failed reload therefore leaves an empty
    // list, and the empty state appears together with the error text.
    m_dataList.clear();
    if (status == 200) {
        // An answer with status 200 but no list counts as an empty list.
        for (const auto& row : records_cast<CooperationDivideModel>(dataList.value_or(RecordList())))
            m_dataList << *row;
    } else {
        showMbHudWithInfo(msg && !msg->isEmpty() ? *msg : QString::fromUtf8(kSlowText));
    }
    showEmptyState(m_dataList.isEmpty());
    platform::Services::notifications().post(kLoadedNotification);
    if (m_baseTable)
        m_baseTable->reloadData();
    // Reached after success and failure alike; returning early on an error would leave the header
    // refreshing.
    if (m_header)
        m_header->endRefreshing();
}

int CooperationService::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataList.size());
}

platform::TableViewCell* CooperationService::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<CooperationServerCell>(indexPath);
    cell->fillDataWithModel(m_dataList.at(indexPath.row));
    return cell;
}

int CooperationService::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // Measured from the same record that fills the cell, so height and content agree.
    return CooperationServerCell::heightForModel(m_dataList.at(indexPath.row));
}

int CooperationService::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

int CooperationService::heightForFooterInSection(platform::TableView*, int)
{
    // The phone's 0.1 point: no footer to see.
    return 0;
}

void CooperationService::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_dataList.size())
        return;
    // The page is created without a parent. The navigation controller receives it if there is one;
    // otherwise it is deleted below, since nothing else would own it.
    auto* detail = new PartnerDivideVC;
    detail->setCooperationDivideModel(m_dataList.at(indexPath.row));
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(detail, true);
    else
        delete detail;
}
