#include "Controllers/Clinic/LeftViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Clinic/ClinicAORCell.h"
#include "Controllers/Clinic/DrawerRouting.h"
#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Orders/Detail/OrderDetail.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/WebViewController.h"
#include "Models/BindingState.h"
#include "Models/CurrentRole.h"
#include "Models/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"
#include "Session/ClinicChoice.h"
#include "Session/KeyAchiveIDTool.h"

namespace left_view_controller {

constexpr int kFirstHeaderHeight = 10;
constexpr int kSpacing = 10;
constexpr int kTabBarHeight = 49;
constexpr QSize kEmptyImageSize { 150, 120 };

} // namespace left_view_controller

LeftViewController::LeftViewController(QWidget* parent)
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
    center.addObserver(
        k_Notyfication_Cancel_Banding, this, [this](const platform::Notification& n) { cancelBanding(n.object); });
}

LeftViewController::~LeftViewController()
{
    platform::Services::notifications().removeObserver(this);
}

void LeftViewController::viewDidLoad()
{
    namespace d = left_view_controller;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    const QSize screen = platform::MainScreen::main().bounds();
    m_table = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_table->setGeometry(0, 0, screen.width(), screen.height() - platform::NavigationBar::kHeight);
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_faceImgView = ::imageView(m_table, QString::fromLatin1(kEmptyImage), QRect(QPoint(), d::kEmptyImageSize));
    m_faceImgView->move((screen.width() - d::kEmptyImageSize.width()) / 2,
        (screen.height() - d::kTabBarHeight - platform::NavigationBar::kHeight) / 2 - d::kEmptyImageSize.height() / 2);
    setCustomLabP(QString::fromUtf8(kTitle));
    m_createClincBtn
        = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QString::fromUtf8(kCreateClinicTitle));
    m_createClincBtn->setParent(m_table);
    m_createClincBtn->move(m_createClincBtn->x(), m_faceImgView->geometry().bottom() + 1 + 20);
    connect(m_createClincBtn, &QAbstractButton::clicked, this, [this] { createClinicAction(); });
    m_faceImgView->hide();
    m_createClincBtn->hide();
    fillBackground(this, AppStyle::kBackground);
    m_index = 0;
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QString::fromUtf8(kPackupTitle), [this] { packup(); }, QStringLiteral("right"),
        Qt::white);
    m_table->registerCell(QString::fromLatin1(ClinicCell::kReuseIdentifier), [] { return new ClinicCell; });
    m_table->registerCell(QString::fromLatin1(ClinicAORCell::kReuseIdentifier), [] { return new ClinicAORCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_header = new platform::RefreshHeader(m_table, [this] { headerRereshing(); });
    m_header->beginRefreshing();
}

void LeftViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    requestFromSever();
}

void LeftViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    showTabbar();
}

void LeftViewController::requestFromSever()
{
    postWithNoHud(kDocInvitesTag, endpoint::doctor::invites, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void LeftViewController::headerRereshing()
{
    requestFromSever();
}

void LeftViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kDocInvitesTag)) {
        if (status == 200)
            takeInvites(dataList.value_or(RecordList()));
    } else if (tag == QLatin1String(kAgreeInviteTag) || tag == QLatin1String(kRefuseInviteTag)) {
        if (status == 200)
            showMbHudWithInfo(QString::fromUtf8(tag == QLatin1String(kAgreeInviteTag) ? kAgreedText : kRefusedText));
        else if (status == 400 && msg)
            showMbHudWithInfo(*msg);
        requestFromSever();
    }
    if (m_table)
        m_table->reloadData();
    if (m_header)
        m_header->endRefreshing();
}

void LeftViewController::takeInvites(const RecordList& rows)
{
    const QList<std::shared_ptr<ClinicModel>> all = records_cast<ClinicModel>(rows);
    QList<ClinicModel> shown;
    if (!all.isEmpty()) {
        // Refused rows still count: the current clinic is kept while the server lists it at all.
        const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(true);
        const bool listed
            = archived && std::any_of(all.begin(), all.end(), [&](const auto& row) { return row->id == archived->id; });
        if (!listed)
            KeyAchiveIDTool::removeClinicModelIsDoctor(true);
        for (const auto& row : all)
            if (row->state != BindingState::Refused)
                shown.push_back(*row);
    }
    m_dataList = shown;
    const bool empty = m_dataList.isEmpty();
    if (m_faceImgView) {
        m_faceImgView->setVisible(empty);
        m_faceImgView->raise();
    }
    if (empty)
        displayCreateBtn();
    else if (m_createClincBtn)
        m_createClincBtn->hide();
}

void LeftViewController::displayCreateBtn()
{
    QPointer<LeftViewController> self(this);
    AccountTool::checkIsDoctor({}, [self](bool isManager) {
        if (!self || !self->m_createClincBtn)
            return;
        // Only while the list is still empty: rows that came meanwhile hide the button.
        self->m_createClincBtn->setVisible(!isManager && self->m_dataList.isEmpty());
        self->m_createClincBtn->raise();
        if (self->m_table)
            self->m_table->reloadData();
    });
}

void LeftViewController::markCurrent()
{
    if (CurrentRole::personType() != QLatin1String(SessionKeys::doctor))
        return;
    const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(true);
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

int LeftViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_dataList.size());
}

int LeftViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return 1;
}

platform::TableViewCell* LeftViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const ClinicModel& row = m_dataList.at(indexPath.section);
    if (row.state == BindingState::Invited) {
        auto* cell = static_cast<ClinicCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(ClinicCell::kReuseIdentifier), indexPath));
        cell->fillDateWithInfo(row);
        cell->setRaDelegate(this);
        return cell;
    }
    auto* cell = static_cast<ClinicAORCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(ClinicAORCell::kReuseIdentifier), indexPath));
    cell->fillDateWithInfo(row, indexPath);
    markCurrent();
    cell->markImgView()->setVisible(indexPath.section == m_index);
    return cell;
}

int LeftViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    const ClinicModel& row = m_dataList.at(indexPath.section);
    if (row.state == BindingState::Invited) {
        if (!m_inviteTemplate) {
            m_inviteTemplate = new ClinicCell(this);
            m_inviteTemplate->hide();
        }
        m_inviteTemplate->fillDateWithInfo(row);
        return m_inviteTemplate->fittedHeight();
    }
    if (row.state != BindingState::Bound)
        return 0;
    if (!m_boundTemplate) {
        m_boundTemplate = new ClinicAORCell(this);
        m_boundTemplate->hide();
    }
    m_boundTemplate->fillDateWithInfo(row, indexPath);
    return m_boundTemplate->fittedHeight();
}

int LeftViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    // The other sections' headers are as thin as the table allows.
    return section == 0 ? left_view_controller::kFirstHeaderHeight : 0;
}

int LeftViewController::heightForFooterInSection(platform::TableView*, int section)
{
    return section == int(m_dataList.size()) - 1 ? 0 : left_view_controller::kSpacing;
}

bool LeftViewController::shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return false;
}

void LeftViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_dataList.size())
        return;
    const ClinicModel row = m_dataList.at(indexPath.section);
    if (row.state != BindingState::Bound)
        return;
    if (m_table) {
        if (auto* old = qobject_cast<ClinicAORCell*>(
                m_table->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(0, m_index))))
            old->markImgView()->hide();
        if (auto* chosen = qobject_cast<ClinicAORCell*>(m_table->cellForRowAtIndexPath(indexPath)))
            chosen->markImgView()->show();
    }
    const int via = m_clickIndex;
    m_clickIndex = 0;
    m_index = indexPath.section;
    // Announces the choice, then archives the row.
    ClinicChoice::choose(row, true, via);
    ClinicDrawerRouting::afterChoice(this, row, via);
    if (m_table)
        m_table->reloadData();
}

void LeftViewController::defaltSelectOrderVC()
{
    ClinicDrawerRouting::selectOrdersTab(this);
}

void LeftViewController::clickCounter(const QVariant& row, int via, int ClinicModel::*count)
{
    auto* cell = qobject_cast<ClinicAORCell*>(row.value<QObject*>());
    if (!cell || cell->backClinicModel().*count <= 0)
        return;
    m_clickIndex = via;
    didSelectRowAtIndexPath(m_table, cell->tempIndexPath());
}

void LeftViewController::click_For_Msg(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kMessages, &ClinicModel::messagecount);
}

void LeftViewController::click_NewOrder(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kNewOrders, &ClinicModel::ordercount);
}

void LeftViewController::click_For_Server(const QVariant& row)
{
    clickCounter(row, BackToOrderList::kToServe, &ClinicModel::waitservicecount);
}

void LeftViewController::packup()
{
    if (platform::DrawerController* drawer = drawerController())
        drawer->closeDrawer(true);
    if (m_index >= 0 && m_index < m_dataList.size() && m_dataList.at(m_index).state == BindingState::Bound)
        platform::Services::notifications().post(k_Notyfication_packup,
            QVariant::fromValue(BaseInfoPtr(std::make_shared<ClinicModel>(m_dataList.at(m_index)))));
}

QString LeftViewController::cancelBindingUrl(qint64 clinicId, qint64 doctorId)
{
    return quordoctorApi::getServerApi(endpoint::preview::show::doctorCancelPrefix + QString::number(clinicId)
        + QLatin1Char('/') + QString::number(doctorId) + QLatin1Char('/'));
}

void LeftViewController::pushPage(const QString& title, const QString& url)
{
    platform::NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* web = new WebViewController;
    web->setWebTitle(title);
    web->setWebUrlString(url);
    nav->pushViewController(web, true);
}

void LeftViewController::viewClinicDetail(const QVariant& clinic)
{
    if (const auto row = record_cast<ClinicModel>(clinic.value<BaseInfoPtr>()))
        pushPage(QString::fromUtf8(kPreviewTitle),
            quordoctorApi::getServerApi(endpoint::preview::clinicPrefix + QString::number(row->clinic.id)));
}

void LeftViewController::cancelBanding(const QVariant& clinic)
{
    const auto row = record_cast<ClinicModel>(clinic.value<BaseInfoPtr>());
    // The doctor's id goes into the path as a number, never as whatever text the defaults hold.
    const std::optional<qint64> doctorId = CurrentRole::ownId();
    if (!row || !doctorId || !CurrentRole::isDoctor())
        return;
    pushPage(QString::fromUtf8(kCancelTitle), cancelBindingUrl(row->clinic.id, *doctorId));
}

void LeftViewController::clickedWithTag(int tag, const ClinicModel& model)
{
    const bool accept = tag == 1;
    post(accept ? kAgreeInviteTag : kRefuseInviteTag, accept ? endpoint::doctor::join : endpoint::doctor::reject,
        nullptr, valueKeys(AccountTool::token(), "access_token", QString::number(model.id), "invite_id"));
}

void LeftViewController::createClinicAction()
{
    m_doctorInfo = AccountTool::doctorInfo();
    AgreementVC::pushForCreatingClinic(
        this, m_doctorInfo ? std::optional<QString>(m_doctorInfo->realname) : std::nullopt);
}
