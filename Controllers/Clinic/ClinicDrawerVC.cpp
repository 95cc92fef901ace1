#include "Controllers/Clinic/ClinicDrawerVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicCounters.h"
#include "Controllers/Clinic/ClinicDrawerRow.h"
#include "Controllers/Clinic/DrawerRouting.h"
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
#include "Session/ClinicChoice.h"
#include "Session/KeyAchiveIDTool.h"

namespace clinic_drawer_detail {

constexpr int kFirstHeaderHeight = 10;
constexpr int kSpacing = 10;

} // namespace clinic_drawer_detail

ClinicDrawerVC::ClinicDrawerVC(const char* title, bool isDoctor, QWidget* parent)
    : BaseViewController(parent)
    , m_isDoctor(isDoctor)
{
    setTitle(QString::fromUtf8(title));
    auto& center = platform::Services::notifications();
    center.addObserver(QString::fromLatin1(K_Notyfication_Click_For_Msg), this,
        [this](const platform::Notification& n) { click_For_Msg(n.object); });
    center.addObserver(QString::fromLatin1(K_Notyfication_Click_NewOrder), this,
        [this](const platform::Notification& n) { click_NewOrder(n.object); });
    center.addObserver(QString::fromLatin1(K_Notyfication_Click_For_Server), this,
        [this](const platform::Notification& n) { click_For_Server(n.object); });
    center.addObserver(QString::fromLatin1(k_Notyfication_View_Clinic_Detail), this,
        [this](const platform::Notification& n) { viewClinicDetail(n.object); });
}

ClinicDrawerVC::~ClinicDrawerVC()
{
    platform::Services::notifications().removeObserver(this);
}

void ClinicDrawerVC::makeTable()
{
    const QSize screen = platform::MainScreen::main().bounds();
    m_table = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_table->setGeometry(0, 0, screen.width(), screen.height() - platform::NavigationBar::kHeight);
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
}

void ClinicDrawerVC::addPackupButton()
{
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QString::fromUtf8(kPackupTitle), [this] { packup(); }, QStringLiteral("right"),
        Palette::kWhite);
}

void ClinicDrawerVC::startLoading()
{
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_header = new platform::RefreshHeader(m_table, [this] { headerRereshing(); });
    m_header->beginRefreshing();
}

void ClinicDrawerVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    requestFromSever();
}

void ClinicDrawerVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    showTabbar();
}

void ClinicDrawerVC::headerRereshing()
{
    requestFromSever();
}

void ClinicDrawerVC::reloadAndEndRefreshing()
{
    if (m_table)
        m_table->reloadData();
    if (m_header)
        m_header->endRefreshing();
}

void ClinicDrawerVC::forgetCurrentUnlessListed(const QList<qint64>& listedIds)
{
    const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(m_isDoctor);
    if (!archived || !listedIds.contains(archived->id))
        KeyAchiveIDTool::removeClinicModelIsDoctor(m_isDoctor);
}

void ClinicDrawerVC::markCurrent()
{
    if (CurrentRole::personType() != QLatin1String(m_isDoctor ? SessionKeys::doctor : SessionKeys::manager))
        return;
    const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(m_isDoctor);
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

void ClinicDrawerVC::showMark(ClinicDrawerRow* row, const platform::IndexPath& indexPath)
{
    markCurrent();
    row->markImgView()->setVisible(indexPath.section == m_index);
}

int ClinicDrawerVC::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_dataList.size());
}

int ClinicDrawerVC::numberOfRowsInSection(platform::TableView*, int)
{
    return 1;
}

int ClinicDrawerVC::heightForHeaderInSection(platform::TableView*, int section)
{
    // The other sections' headers are as thin as the table allows.
    return section == 0 ? clinic_drawer_detail::kFirstHeaderHeight : 0;
}

int ClinicDrawerVC::heightForFooterInSection(platform::TableView*, int section)
{
    return section == int(m_dataList.size()) - 1 ? 0 : clinic_drawer_detail::kSpacing;
}

bool ClinicDrawerVC::shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return false;
}

void ClinicDrawerVC::choose(const platform::IndexPath& indexPath, const ClinicModel& clinic)
{
    if (m_table) {
        if (auto* old = rowOf(m_table->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(0, m_index))))
            old->markImgView()->hide();
        if (auto* chosen = rowOf(m_table->cellForRowAtIndexPath(indexPath)))
            chosen->markImgView()->show();
    }
    const int via = m_clickIndex;
    m_clickIndex = 0;
    m_index = indexPath.section;
    // The manager's choice also writes "clinic_ID"; both announce the choice, then archive the clinic.
    ClinicChoice::choose(clinic, m_isDoctor, via);
    ClinicDrawerRouting::afterChoice(this, clinic, via);
    if (m_table)
        m_table->reloadData();
}

void ClinicDrawerVC::defaltSelectOrderVC()
{
    ClinicDrawerRouting::selectOrdersTab(this);
}

void ClinicDrawerVC::clickCounter(const QVariant& row, int via, int ClinicModel::*count)
{
    ClinicDrawerRow* cell = rowOf(row.value<QObject*>());
    if (!cell || cell->backClinicModel().*count <= 0)
        return;
    m_clickIndex = via;
    didSelectRowAtIndexPath(m_table, cell->tempIndexPath());
}

void ClinicDrawerVC::click_For_Msg(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kMessages, &ClinicModel::messagecount);
}

void ClinicDrawerVC::click_NewOrder(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kNewOrders, &ClinicModel::ordercount);
}

void ClinicDrawerVC::click_For_Server(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kToServe, &ClinicModel::waitservicecount);
}

bool ClinicDrawerVC::announcesOnPackup(const ClinicModel&) const
{
    return true;
}

void ClinicDrawerVC::packup()
{
    if (platform::DrawerController* drawer = drawerController())
        drawer->closeDrawer(true);
    if (m_index >= 0 && m_index < m_dataList.size() && announcesOnPackup(m_dataList.at(m_index)))
        platform::Services::notifications().post(QString::fromLatin1(k_Notyfication_packup),
            QVariant::fromValue(BaseInfoPtr(std::make_shared<ClinicModel>(m_dataList.at(m_index)))));
}

void ClinicDrawerVC::pushPage(const QString& title, const QString& url)
{
    platform::NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* web = new WebViewController;
    web->setWebTitle(title);
    web->setWebUrlString(url);
    nav->pushViewController(web, true);
}

void ClinicDrawerVC::viewClinicDetail(const QVariant& clinic)
{
    if (const auto row = record_cast<ClinicModel>(clinic.value<BaseInfoPtr>()))
        pushPage(QString::fromUtf8(kPreviewTitle),
            quordoctorApi::getServerApi(endpoint::preview::clinicPrefix + QString::number(previewIdOf(*row))));
}
