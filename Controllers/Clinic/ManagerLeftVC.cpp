#include "Controllers/Clinic/ManagerLeftVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Clinic/ChangeClinicListCell.h"
#include "Controllers/Clinic/DrawerRouting.h"
#include "Controllers/Orders/Detail/OrderDetail.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/WebViewController.h"
#include "Models/CurrentRole.h"
#include "Models/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"
#include "Session/ClinicChoice.h"
#include "Session/KeyAchiveIDTool.h"

namespace manager_left_vc {

constexpr int kFirstHeaderHeight = 10;
constexpr int kSpacing = 10;

} // namespace manager_left_vc

ManagerLeftVC::ManagerLeftVC(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QString::fromUtf8(kTitle));
    auto& center = platform::Services::notifications();
    center.addObserver(
        K_Notyfication_Click_For_Msg, this, [this](const platform::Notification& n) { click_For_Msg(n.object); });
    center.addObserver(
        K_Notyfication_Click_NewOrder, this, [this](const platform::Notification& n) { click_NewOrder(n.object); });
    center.addObserver(
        K_Notyfication_Click_For_Server, this, [this](const platform::Notification& n) { click_For_Server(n.object); });
    center.addObserver(k_Notyfication_View_Clinic_Detail, this,
        [this](const platform::Notification& n) { viewClinicDetail(n.object); });
}

ManagerLeftVC::~ManagerLeftVC()
{
    platform::Services::notifications().removeObserver(this);
}

void ManagerLeftVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QString::fromUtf8(kTitle));
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QString::fromUtf8(kPackupTitle), [this] { packup(); }, QStringLiteral("right"),
        Qt::white);
    m_index = 0;
    fillBackground(this, AppStyle::kBackground);
    const QSize screen = platform::MainScreen::main().bounds();
    m_table = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_table->setGeometry(0, 0, screen.width(), screen.height() - platform::NavigationBar::kHeight);
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_table->registerCell(
        QString::fromLatin1(ChangeClinicListCell::kReuseIdentifier), [] { return new ChangeClinicListCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_header = new platform::RefreshHeader(m_table, [this] { headerRereshing(); });
    m_header->beginRefreshing();
}

void ManagerLeftVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    requestFromSever();
}

void ManagerLeftVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    showTabbar();
}

void ManagerLeftVC::requestFromSever()
{
    post(kClinicListTag, endpoint::manager::clinicList, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void ManagerLeftVC::headerRereshing()
{
    requestFromSever();
}

void ManagerLeftVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kClinicListTag) && status == 200) {
        QList<ClinicModel> rows;
        for (const auto& row : records_cast<ClinicModel>(dataList.value_or(RecordList())))
            rows.push_back(*row);
        if (!rows.isEmpty()) {
            const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(false);
            const bool listed = archived
                && std::any_of(rows.begin(), rows.end(), [&](const ClinicModel& c) { return c.id == archived->id; });
            if (!listed)
                KeyAchiveIDTool::removeClinicModelIsDoctor(false);
        }
        m_dataList = rows;
    }
    if (m_table)
        m_table->reloadData();
    if (m_header)
        m_header->endRefreshing();
}

void ManagerLeftVC::markCurrent()
{
    if (CurrentRole::personType() != QLatin1String(SessionKeys::manager))
        return;
    const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(false);
    if (!archived) {
        m_index = 0;
        return;
    }
    for (int i = 0; i < m_dataList.size(); ++i)
        if (m_dataList[i].id == archived->id) {
            m_index = i;
            return;
        }
}

ChangeClinicListCell* ManagerLeftVC::measuringCell()
{
    if (!m_template) {
        m_template = new ChangeClinicListCell(this);
        m_template->hide();
    }
    return m_template;
}

int ManagerLeftVC::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_dataList.size());
}

int ManagerLeftVC::numberOfRowsInSection(platform::TableView*, int)
{
    return 1;
}

platform::TableViewCell* ManagerLeftVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = static_cast<ChangeClinicListCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(ChangeClinicListCell::kReuseIdentifier), indexPath));
    cell->fillDateWithInfo(m_dataList.at(indexPath.section), indexPath);
    markCurrent();
    cell->markImgView()->setVisible(indexPath.section == m_index);
    return cell;
}

int ManagerLeftVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    ChangeClinicListCell* cell = measuringCell();
    cell->fillDateWithInfo(m_dataList.at(indexPath.section), indexPath);
    return cell->fittedHeight();
}

int ManagerLeftVC::heightForHeaderInSection(platform::TableView*, int section)
{
    // The other sections' headers are as thin as the table allows.
    return section == 0 ? manager_left_vc::kFirstHeaderHeight : 0;
}

int ManagerLeftVC::heightForFooterInSection(platform::TableView*, int section)
{
    return section == int(m_dataList.size()) - 1 ? 0 : manager_left_vc::kSpacing;
}

bool ManagerLeftVC::shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return false;
}

void ManagerLeftVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_dataList.size())
        return;
    const ClinicModel clinic = m_dataList.at(indexPath.section);
    // Its answer is not used, so nothing covers the drawer while it runs.
    postWithNoHud(kLoginLogTag, endpoint::manager::loginLog, nullptr,
        valueKeys(AccountTool::token(), "access_token", QString::number(clinic.id), "clinic_id"));
    if (m_table) {
        if (auto* old = qobject_cast<ChangeClinicListCell*>(
                m_table->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(0, m_index))))
            old->markImgView()->hide();
        if (auto* chosen = qobject_cast<ChangeClinicListCell*>(m_table->cellForRowAtIndexPath(indexPath)))
            chosen->markImgView()->show();
    }
    const int via = m_clickIndex;
    m_clickIndex = 0;
    m_index = indexPath.section;
    // Writes "clinic_ID", announces the choice, then archives the clinic.
    ClinicChoice::choose(clinic, false, via);
    ClinicDrawerRouting::afterChoice(this, clinic, via);
    if (m_table)
        m_table->reloadData();
}

void ManagerLeftVC::defaltSelectOrderVC()
{
    ClinicDrawerRouting::selectOrdersTab(this);
}

void ManagerLeftVC::clickCounter(const QVariant& row, int via, int ClinicModel::*count)
{
    auto* cell = qobject_cast<ChangeClinicListCell*>(row.value<QObject*>());
    if (!cell || cell->backClinicModel().*count <= 0)
        return;
    m_clickIndex = via;
    didSelectRowAtIndexPath(m_table, cell->tempIndexPath());
}

void ManagerLeftVC::click_For_Msg(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kMessages, &ClinicModel::messagecount);
}

void ManagerLeftVC::click_NewOrder(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kNewOrders, &ClinicModel::ordercount);
}

void ManagerLeftVC::click_For_Server(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kToServe, &ClinicModel::waitservicecount);
}

void ManagerLeftVC::packup()
{
    if (platform::DrawerController* drawer = drawerController())
        drawer->closeDrawer(true);
    if (m_index >= 0 && m_index < m_dataList.size())
        platform::Services::notifications().post(k_Notyfication_packup,
            QVariant::fromValue(BaseInfoPtr(std::make_shared<ClinicModel>(m_dataList.at(m_index)))));
}

void ManagerLeftVC::viewClinicDetail(const QVariant& clinic)
{
    const std::shared_ptr<ClinicModel> record = record_cast<ClinicModel>(clinic.value<BaseInfoPtr>());
    platform::NavigationController* nav = navigationController();
    if (!record || !nav)
        return;
    auto* web = new WebViewController;
    web->setWebTitle(QString::fromUtf8(kPreviewTitle));
    web->setWebUrlString(quordoctorApi::getServerApi(endpoint::preview::clinicPrefix + QString::number(record->id)));
    nav->pushViewController(web, true);
}
