/*
 * Loads a clinic's managers into a table and keeps that list in step with the server. The first
 * load, the pull-down header and the invitation notification all go through loadList(), whose
 * answer comes back in onRequestFinished() and replaces the rows. A swipe runs the other way:
 * deleteRow() asks, sendDelete() sends, and deleted() takes the row out once the server has
 * agreed. The table reads m_dataList by row index, so each change to the list is followed by
 * reloadData().
 */
#include "Controllers/Clinic/ClinicManagerVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicManagerCell.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace {

// The maker lives in a function-local static, made on first use, so it can be installed during
// start-up whatever the order of static initialisation.
ClinicManagerVC::AddManagerMaker& addManagerMaker()
{
    static ClinicManagerVC::AddManagerMaker maker;
    return maker;
}

} // namespace

void ClinicManagerVC::setAddManagerMaker(AddManagerMaker maker)
{
    addManagerMaker() = std::move(maker);
}

ClinicManagerVC::ClinicManagerVC(std::shared_ptr<ClinicModel> clinicModel, QWidget* parent)
    : BaseViewController(parent)
    , m_clinicModel(std::move(clinicModel))
{
}

// The observer's handler captures this, so it must be gone before the screen is.
ClinicManagerVC::~ClinicManagerVC()
{
    platform::Services::notifications().removeObserver(this);
}

void ClinicManagerVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    // After an invitation the whole list is fetched again, as the notification's contents are not
    // read.
    platform::Services::notifications().addObserver(
        kInvitedNotification, this, [this](const platform::Notification&) { loadList(); });
    backBtn();
    setCustomLabP(QString::fromUtf8(kTitle));
    setNaviBarButtonItemImage(
        QString(), 0, 0, 80, 40, QString::fromUtf8(kAddTitle), [this] { addManager(); }, QStringLiteral("right"),
        Palette::kWhite);
    fillBackground(this, AppStyle::kBackground);
    m_baseTable = new platform::TableView(platform::TableView::Style::Plain, this);
    m_baseTable->setGeometry(rect());
    m_baseTable->setBackgroundColor(AppStyle::kBackground);
    m_baseTable->registerCell(
        QString::fromLatin1(ClinicManagerCell::kReuseIdentifier), [] { return new ClinicManagerCell; });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    m_header = new platform::RefreshHeader(m_baseTable, [this] { loadList(); });
    // Comes last so that the table and the refresh header exist when the answer arrives.
    loadList();
}

// Ends the table's editing state, so a row left swiped open is not still open when the screen
// comes back.
void ClinicManagerVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_baseTable)
        m_baseTable->setEditing(false);
}

// Without a clinic the request goes out with clinic_id 0. The tag is what onRequestFinished() uses
// to recognise the answer.
void ClinicManagerVC::loadList()
{
    postWithDic(kListTag, endpoint::clinic::adminList, RecordClass::of<ManagerinfoModel>(),
        valueKeys(AccountTool::token(), "access_token", m_clinicModel ? m_clinicModel->id : qint64(0), "clinic_id"));
}

void ClinicManagerVC::addManager()
{
    const AddManagerMaker& maker = addManagerMaker();
    platform::ViewController* screen = maker ? maker(m_clinicModel) : nullptr;
    if (!screen)
        return;
    // The maker hands over a new screen: the navigation controller takes it, and without one it is
    // deleted here so that it does not leak.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void ClinicManagerVC::deleteRow(int row)
{
    if (row < 0 || row >= m_dataList.size())
        return;
    // A copy, because a reload can replace m_dataList while the question is open and the row index
    // would then point at another manager.
    const ManagerinfoModel manager = m_dataList[row];
    // toInt() gives 0 for text that is not a number, so the comparison then matches no manager
    // with a non-zero id.
    const int self = platform::Services::defaults().stringForKey(SessionKeys::managerId).toInt();
    if (self == manager.id) {
        showMbHudWithInfo(kSelfText);
        return;
    }
    const platform::Retained<ClinicManagerVC> screen(this);
    platform::AlertView::show(QString::fromUtf8(kConfirmText), QString(), QStringLiteral("取消"),
        { QStringLiteral("确定") }, [screen, manager](int index) {
            // Index 1 is the "确定" button; any other index leaves the manager in place.
            if (screen && index == 1)
                screen->sendDelete(manager);
        });
}

// The row stays in the list until the server answers. The request has its own completion handler
// here, so its answer does not pass through onRequestFinished().
void ClinicManagerVC::sendDelete(const ManagerinfoModel& manager)
{
    // The QPointer turns null if the screen is destroyed before the answer, and the handler then
    // does nothing.
    const QPointer<ClinicManagerVC> screen(this);
    const int managerId = manager.id;
    BaseRequest::shared().execute(endpoint::manager::delete_,
        valueKeys(AccountTool::token(), "access_token", m_clinicModel ? m_clinicModel->id : qint64(0), "clinic_id",
            managerId, "manager_id"),
        nullptr,
        [screen, managerId](const BaseInfoPtr&, int status, const std::optional<QString>&,
            const std::optional<QJsonObject>&, const std::optional<RecordList>&) {
            if (!screen)
                return;
            if (status == 200)
                screen->deleted(managerId);
            else
                screen->showMbHudWithInfo(kFailureText);
        });
}

void ClinicManagerVC::deleted(int managerId)
{
    // The list may have been loaded again while the delete was on its way: the row is found by the
    // manager's id, not by where it was.
    for (qsizetype i = 0; i < m_dataList.size(); ++i)
        if (m_dataList[i].id == managerId) {
            // The loop must stop after the removal, since the later rows have moved up by one. If
            // a reload has already dropped the manager, nothing is removed.
            m_dataList.removeAt(i);
            break;
        }
    if (m_baseTable)
        m_baseTable->reloadData();
    // Sent only after a successful delete. The clinic preview page listens for this name and
    // fetches its record again, which refreshes the manager count it shows.
    platform::Services::notifications().post(kDeletedNotification);
}

int ClinicManagerVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataList.size());
}

platform::TableViewCell* ClinicManagerVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<ClinicManagerCell>(indexPath);
    cell->fillDataWithInfo(m_dataList[indexPath.row]);
    return cell;
}

bool ClinicManagerVC::canSwipeToDeleteRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return true;
}

void ClinicManagerVC::commitDeleteForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    deleteRow(indexPath.row);
}

// A row's height depends on how its log-in text wraps, so a hidden cell is filled with the same
// manager and measured. That cell is made once and reused for each row; being a child of the
// screen, it is destroyed with it.
int ClinicManagerVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (!m_template) {
        m_template = new ClinicManagerCell(this);
        m_template->hide();
    }
    m_template->fillDataWithInfo(m_dataList[indexPath.row]);
    return m_template->height();
}

int ClinicManagerVC::heightForHeaderInSection(platform::TableView*, int)
{
    return kHeaderHeight;
}

QWidget* ClinicManagerVC::viewForHeaderInSection(platform::TableView* tableView, int)
{
    auto* header = new QWidget;
    header->resize(tableView->width(), kHeaderHeight);
    return header;
}

void ClinicManagerVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void ClinicManagerVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(kListTag))
        return;
    // A 200 answer without a list empties the table, and records that are not managers are
    // skipped. Any other status keeps the rows already shown.
    if (status == 200) {
        m_dataList.clear();
        for (const BaseInfoPtr& row : dataList.value_or(RecordList()))
            if (const auto manager = record_cast<ManagerinfoModel>(row))
                m_dataList.push_back(*manager);
        if (m_baseTable)
            m_baseTable->reloadData();
    } else {
        showMbHudWithInfo(kFailureText);
    }
    // Runs on success and failure alike; otherwise a failed refresh would leave the header
    // spinning.
    if (m_header)
        m_header->endRefreshing();
}
