/*
 * Shows one clinic per table section, so the cell, height and selection methods look rows up in
 * m_dataList by indexPath.section. requestFromSever asks for the list and onRequestFinished swaps
 * the answer into m_dataList, then reloads. Row heights come from a hidden template cell filled
 * with the same data as the visible one. A tap reports the chosen clinic to the server and hands
 * it to choose without waiting for the reply.
 */
#include "Controllers/Clinic/ManagerLeftVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Clinic/ChangeClinicListCell.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

ManagerLeftVC::ManagerLeftVC(QWidget* parent)
    : ClinicDrawerVC(kTitle, false, parent)
{
}

void ManagerLeftVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QString::fromUtf8(kTitle));
    addPackupButton();
    m_index = 0;
    fillBackground(this, AppStyle::kBackground);
    makeTable();
    // The cell maker is registered before loading starts, so it is in place when the first rows
    // are dequeued.
    m_table->registerCell(
        QString::fromLatin1(ChangeClinicListCell::kReuseIdentifier), [] { return new ChangeClinicListCell; });
    startLoading();
}

void ManagerLeftVC::requestFromSever()
{
    post(kClinicListTag, endpoint::manager::clinicList, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void ManagerLeftVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    // Answers to the login log, and list answers with another status, skip this block and leave
    // m_dataList as it was.
    if (tag == QLatin1String(kClinicListTag) && status == 200) {
        QList<ClinicModel> rows;
        QList<qint64> ids;
        for (const auto& row : records_cast<ClinicModel>(dataList.value_or(RecordList()))) {
            rows.push_back(*row);
            ids.push_back(row->id);
        }
        // An empty answer never reaches forgetCurrentUnlessListed, but it still empties
        // m_dataList.
        if (!rows.isEmpty())
            forgetCurrentUnlessListed(ids);
        m_dataList = rows;
    }
    // Runs for any tag and status, so a failed request ends the refreshing too.
    reloadAndEndRefreshing();
}

ClinicDrawerRow* ManagerLeftVC::rowOf(QObject* object) const
{
    return qobject_cast<ChangeClinicListCell*>(object);
}

qint64 ManagerLeftVC::previewIdOf(const ClinicModel& row) const
{
    return row.id;
}

ChangeClinicListCell* ManagerLeftVC::measuringCell()
{
    // Built on first use and kept hidden, since it only measures and is never handed to the table.
    if (!m_template) {
        m_template = new ChangeClinicListCell(this);
        m_template->hide();
    }
    return m_template;
}

platform::TableViewCell* ManagerLeftVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<ChangeClinicListCell>(indexPath);
    cell->fillDateWithInfo(m_dataList.at(indexPath.section), indexPath);
    showMark(cell, indexPath);
    return cell;
}

int ManagerLeftVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    ChangeClinicListCell* cell = measuringCell();
    cell->fillDateWithInfo(m_dataList.at(indexPath.section), indexPath);
    return cell->fittedHeight();
}

void ManagerLeftVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_dataList.size())
        return;
    // Taken by value, so the clinic stays valid even if m_dataList is replaced while the calls
    // below run.
    const ClinicModel clinic = m_dataList.at(indexPath.section);
    // Its answer is not used, so nothing covers the drawer while it runs.
    postWithNoHud(kLoginLogTag, endpoint::manager::loginLog, nullptr,
        valueKeys(AccountTool::token(), "access_token", QString::number(clinic.id), "clinic_id"));
    choose(indexPath, clinic);
}
