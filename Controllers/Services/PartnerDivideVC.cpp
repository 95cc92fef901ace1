/*
 * Shows a cooperative service in two sections: one row for the service itself, then a row for each
 * share member, largest percent first. The members are sorted once into m_dataList when the view
 * loads, and the table callbacks read from that list and from m_cooperationDivideModel. A tap on
 * the service row opens its web preview; member rows do not react.
 */
#include "Controllers/Services/PartnerDivideVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Services/CooperationServerCell.h"
#include "Controllers/Services/PartenerDivideCell.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <algorithm>

PartnerDivideVC::PartnerDivideVC(QWidget* parent)
    : BaseViewController(parent)
{
}

QList<DivideModel> PartnerDivideVC::sortedByPercent(const QList<DivideModel>& members)
{
    // Works on a copy, so the model's own order is kept. The comparison uses the numeric
    // percentValue(), and the stable sort leaves equal shares in their given order: 30, 50, 30
    // becomes 50, then the two 30s as they came.
    QList<DivideModel> sorted = members;
    std::stable_sort(sorted.begin(), sorted.end(), [](const DivideModel& a, const DivideModel& b) {
        return DivideModel::percentValue(a.percent) > DivideModel::percentValue(b.percent);
    });
    return sorted;
}

void PartnerDivideVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    backBtn();
    setCustomLabP(QString::fromUtf8(kTitle));
    // The model must be set by now: one set later would change the service row but not these
    // member rows.
    m_dataList = sortedByPercent(m_cooperationDivideModel.dividend);
    const QSize screen = platform::MainScreen::main().bounds();
    m_baseTable = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_baseTable->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_baseTable->setBackgroundColor(AppStyle::kBackground);
    // Both cell types are registered before the data source is set, so they are known by the time
    // cellForRowAtIndexPath() dequeues them.
    m_baseTable->registerCell(
        QString::fromLatin1(CooperationServerCell::kReuseIdentifier), [] { return new CooperationServerCell; });
    m_baseTable->registerCell(
        QString::fromLatin1(PartenerDivideCell::kReuseIdentifier), [] { return new PartenerDivideCell; });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
}

int PartnerDivideVC::numberOfSectionsInTableView(platform::TableView*)
{
    return 2;
}

int PartnerDivideVC::numberOfRowsInSection(platform::TableView*, int section)
{
    return section == 0 ? 1 : int(m_dataList.size());
}

platform::TableViewCell* PartnerDivideVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        auto* cell = tableView->dequeue<CooperationServerCell>(indexPath);
        cell->fillDataWithModel(m_cooperationDivideModel);
        return cell;
    }
    auto* cell = tableView->dequeue<PartenerDivideCell>(indexPath);
    // at() needs a valid index; numberOfRowsInSection() keeps to the size of this same list, and
    // an empty list has no rows to ask for.
    cell->fillDataWithDivideModel(m_dataList.at(indexPath.row));
    return cell;
}

int PartnerDivideVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.section == 0)
        return CooperationServerCell::heightForModel(m_cooperationDivideModel);
    return PartenerDivideCell::kHeight;
}

int PartnerDivideVC::heightForHeaderInSection(platform::TableView*, int section)
{
    // The phone's 0.1 point above the service row: nothing to see.
    return section == 0 ? 0 : 10;
}

int PartnerDivideVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

bool PartnerDivideVC::shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // Matches didSelectRowAtIndexPath(), where only section 0 does something.
    return indexPath.section == 0;
}

void PartnerDivideVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 0)
        return;
    auto* web = new WebViewController;
    web->setWebTitle(QString::fromUtf8(kPreviewTitle));
    // make_shared copies the model, so the web screen's data does not depend on this page staying
    // alive.
    web->setCoopDivideModel(std::make_shared<CooperationDivideModel>(m_cooperationDivideModel));
    web->setWebUrlString(
        quordoctorApi::getServerApi(endpoint::preview::servicePrefix + QString::number(m_cooperationDivideModel.id)));
    // Without a navigation controller nobody takes over the new screen, so it is deleted here.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(web, true);
    else
        delete web;
}
