/*
 * Shows a doctor's services at the current clinic in an online and an offline section, and opens
 * or creates a service when a row is tapped. A refresh first fetches the clinic rows, from which
 * the current clinic is chosen; that clinic's services are then requested and split into the two
 * sections. Answers arrive in one handler that tells them apart by request tag. The current clinic
 * also feeds the create request and the left button, so code that changes it has to reload the
 * list and redraw the button as well. Pages come from makers registered per page kind, shared by
 * all instances.
 */
#include "Controllers/Services/ServiceViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Map/MapNotifications.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/QRVServerCell.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/BindingState.h"
#include "Network/Endpoints.h"
#include "Network/ServiceCreateRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"
#include "Session/KeyAchiveIDTool.h"

#include <map>

using platform::Services;

namespace {

// A function-local static is built on first use, so a maker can be installed from another file's
// static initialisation without depending on its order.
std::map<ServiceKind::Page, ServiceViewController::ScreenMaker>& serviceScreenMakers()
{
    static std::map<ServiceKind::Page, ServiceViewController::ScreenMaker> makers;
    return makers;
}

// Every change another screen announces of a service, a clinic or the doctor's information shows in
// the list only after it is loaded again.
const char* const kReloadingNotifications[] = {
    kDeleteDocServiceNotification,
    kOnOffLineNotification,
    kChangedDocServiceNotification,
    kChangeDocServiceNotification,
    k_Notyfication_Add_DocList,
    k_Notyfication_Del_DocList,
    k_Notyfication_back_clinData,
    kChangedClinicInfo,
    "changeAvatar",
    "changeClinic",
    "changeDocInfo",
    k_Notyfication_saveDocSev_location,
    k_Notyfication_saveClinic_location,
    "k_Notyfication_Invite_Doctor",
    "k_Notyfication_Repeate_Invite_Doctor",
    "k_Notyfication_Delete_Invite_Doctor",
};

// A variant that holds no BaseInfoPtr yields a null pointer here, which is what gets cast.
template <class T> std::shared_ptr<T> serviceRecordOf(const QVariant& value)
{
    return record_cast<T>(value.value<BaseInfoPtr>());
}

// The sum of the three counters; a clinic with 0 messages, 1 order and 0 waiting services gives 1,
// enough to light the dot on the left button.
int serviceCountsOf(const ClinicModel& c)
{
    return c.messagecount + c.ordercount + c.waitservicecount;
}

const LabelStyle kHeaderStyle { .fontSize = 16, .color = AppStyle::kGreen };

} // namespace

// A second maker for the same page replaces the first.
void ServiceViewController::setScreenMaker(ServiceKind::Page page, ScreenMaker maker)
{
    serviceScreenMakers()[page] = std::move(maker);
}

// Looks up with find rather than the index operator, so asking for a page does not add an empty
// entry to the map.
ServiceViewController::ScreenMaker ServiceViewController::screenMaker(ServiceKind::Page page)
{
    const auto found = serviceScreenMakers().find(page);
    return found == serviceScreenMakers().end() ? ScreenMaker() : found->second;
}

ServiceViewController::ServiceViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QString::fromUtf8(kTitle));
}

// The observers registered in viewDidLoad capture this, so they must be gone before the object is.
ServiceViewController::~ServiceViewController()
{
    Services::notifications().removeObserver(this);
}

bool ServiceViewController::isDoctor() const
{
    return CurrentRole::personType() == QLatin1String(SessionKeys::doctor);
}

void ServiceViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Observed from loading on: a tab never opened asks for nothing.
    auto& center = Services::notifications();
    for (const char* name : kReloadingNotifications)
        center.addObserver(name, this, [this](const platform::Notification&) { reloadServiceList(); });
    // These two carry a clinic in their payload and change the current one, unlike the names
    // above, which only reload the list.
    center.addObserver(k_Notyfication_packup, this, [this](const platform::Notification& n) { packup(n.object); });
    center.addObserver(k_Notyfication_Back_To_OrderList, this,
        [this](const platform::Notification& n) { backToOrder(n.object, n.userInfo); });
    setSubViewExternNone();
    const QSize screen = platform::MainScreen::main().bounds();
    // The table gets the screen without the bars: on a 375 x 667 screen, 667 - 113 leaves a height
    // of 554.
    const QRect frame(0, 0, screen.width(), screen.height() - kBarsHeight);

    m_table = new platform::TableView(platform::TableView::Style::Plain, this);
    m_table->setGeometry(frame);
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Must be registered before the data source is asked for cells, since cellForRowAtIndexPath
    // dequeues this type.
    m_table->registerCell(QString::fromLatin1(QRVServerCell::kReuseIdentifier), [] { return new QRVServerCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    m_smileView = SmileView::smileWithSmileImg(
        QStringLiteral("expression"), QString::fromUtf8(kEmptyText), QRect(QPoint(0, 0), frame.size()), m_table);
    // The view covers the whole table; letting mouse events through keeps the table below it
    // reachable for a pull.
    m_smileView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noClinicView = imageView(m_table, QString::fromLatin1(kNoClinicImage), QRect(0, 0, 150, 120));
    // Centres the 150 x 120 image and lifts it by 32. In a 375 x 554 frame that is x = 187 - 75 =
    // 112 and y = 277 - 60 - 32 = 185.
    m_noClinicView->move(frame.width() / 2 - 75, frame.height() / 2 - 60 - 32);
    m_createButton = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QString::fromUtf8(kCreateClinicTitle));
    m_createButton->setParent(m_table);
    // QRect::bottom() is one less than top plus height, hence the + 1; the 20 is the gap. With the
    // image at y = 185 the button lands at 304 + 1 + 20 = 325.
    m_createButton->move(m_createButton->x(), m_noClinicView->geometry().bottom() + 1 + 20);
    connect(m_createButton, &QAbstractButton::clicked, this, [this] { createClinicAction(); });
    // Nothing is shown until an answer tells which state applies; onRequestFinished shows the
    // table, and redrawLeftButton and takeServiceList pick among the other views.
    m_smileView->hide();
    m_noClinicView->hide();
    m_createButton->hide();
    m_table->hide();

    setCustomLabP(QString::fromUtf8(kTitle));
    // Two requests go out on loading: this one supplies the rows for the left button, and the
    // header's refresh below picks the clinic and loads its services.
    sendPreInvite();
    m_header = new platform::RefreshHeader(m_table, [this] { sendDocPreInvites(); });
    m_header->beginRefreshing();
}

void ServiceViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    showTabbar();
    // Asks again on each appearance so the dot on the left button follows new invitations and
    // counts. The services themselves are only redrawn from memory, not fetched.
    sendPreInvite();
    if (m_table)
        m_table->reloadData();
}

// Uses the same endpoint and parameters as sendDocPreInvites, but the tag makes the answer update
// only m_dataList and the left button; the current clinic stays as it is.
void ServiceViewController::sendPreInvite()
{
    postWithNoHud(kPreInvite, endpoint::doctor::invites, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

// The answer to this tag goes through chooseClinic, which may change the current clinic and then
// requests its services.
void ServiceViewController::sendDocPreInvites()
{
    post(kDocPreInvites, endpoint::doctor::invites, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void ServiceViewController::refresh()
{
    // The header runs its action only when it is not refreshing already; a refresh asked for then
    // still goes out.
    if (m_header && !m_header->isRefreshing())
        m_header->beginRefreshing();
    else
        sendDocPreInvites();
}

void ServiceViewController::reloadServiceList(bool withHud)
{
    // Without a current clinic the request still goes out, with clinic_id "0".
    const qint64 clinicId = m_deFaultClinModel ? m_deFaultClinModel->clinic.id : 0;
    const QString doctorId = Services::defaults().stringForKey(SessionKeys::doctorId);
    const RequestParams params = valueKeys(
        AccountTool::token(), "access_token", doctorId, "doctor_id", QString::number(clinicId), "clinic_id");
    if (withHud)
        post(kViewDocList, endpoint::doctor::service::list, RecordClass::of<DocSevListModel>(), params);
    else
        postWithNoHud(kViewDocList, endpoint::doctor::service::list, RecordClass::of<DocSevListModel>(), params);
}

// Handles each answer by its tag, then shows and redraws the table and ends the header's refresh
// whatever the tag or status, so a failed request does not leave the header spinning.
void ServiceViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kDocPreInvites)) {
        // On failure the current clinic and the services already listed stay as they were, without
        // a message.
        if (status == 200)
            chooseClinic(dataList.value_or(RecordList()));
    } else if (tag == QLatin1String(kPreInvite)) {
        // A failure empties the rows, unlike the other lists, which keep their last good content.
        m_dataList = status == 200 ? dataList.value_or(RecordList()) : RecordList();
        redrawLeftButton();
    } else if (tag == QLatin1String(kViewDocList)) {
        if (status == 200)
            takeServiceList(dataList.value_or(RecordList()));
        else
            showMbHudWithInfo(kFailureText);
    } else if (tag == QLatin1String(kSwichOn)) {
        // A created service needs both status 200 and a record to open. The list is reloaded so
        // the new row shows up behind the page, and the page gets its own copy of the record.
        const auto created = record_cast<DocSevListModel>(response);
        if (status == 200 && created) {
            reloadServiceList();
            m_opening = std::make_shared<DocSevListModel>(*created);
            openPage(m_opening, false);
        } else if (msg && !msg->isEmpty()) {
            showMbHudWithInfo(*msg);
        }
    }
    if (m_table) {
        m_table->show();
        m_table->reloadData();
    }
    if (m_header)
        m_header->endRefreshing();
}

// Picks the current clinic. With no bound row there is none; otherwise a row matching the archived
// clinic wins, then the clinic already chosen, then the first bound row. With clinics 4 and 7 both
// bound and 7 archived, 7 is chosen; with nothing archived or chosen yet, 4 is. An empty answer
// changes nothing.
void ServiceViewController::chooseClinic(const RecordList& rows)
{
    if (rows.isEmpty())
        return;
    const QList<std::shared_ptr<ClinicModel>> clinics = records_cast<ClinicModel>(rows);
    QList<std::shared_ptr<ClinicModel>> bound;
    for (const auto& row : clinics)
        if (row->state == BindingState::Bound)
            bound.push_back(row);
    // The match is made over all rows, not just the bound ones.
    const std::shared_ptr<ClinicModel> stored = KeyAchiveIDTool::getClinicModelIsDoctor(true);
    std::shared_ptr<ClinicModel> storedRow;
    if (stored)
        for (const auto& row : clinics)
            if (row->id == stored->id) {
                storedRow = row;
                break;
            }
    if (bound.isEmpty())
        m_deFaultClinModel = nullptr;
    else if (storedRow)
        // The answer's row rather than the archived copy: the same membership, with today's state.
        m_deFaultClinModel = storedRow;
    else if (!m_deFaultClinModel)
        m_deFaultClinModel = bound.first();
    // Redrawn even when no clinic is left, since that is when the unbound title and image have to
    // appear.
    redrawLeftButton();
    // The list is loaded through post only when no clinic was archived; otherwise it is loaded
    // quietly.
    if (m_deFaultClinModel)
        reloadServiceList(!stored);
}

// Replaces the whole list and both sections. Setting m_serviceList, even to an empty list, marks
// it as loaded, which redrawLeftButton uses to tell "no services" from "not fetched yet".
void ServiceViewController::takeServiceList(const RecordList& rows)
{
    QList<DocSevListModel> services;
    for (const auto& service : records_cast<DocSevListModel>(rows))
        services.push_back(*service);
    m_serviceList = services;
    m_online.clear();
    m_offline.clear();
    // Any nonzero value counts as online; each section keeps the order of the answer.
    for (const DocSevListModel& service : services)
        (service.online != 0 ? m_online : m_offline).push_back(service);
    // The empty-list picture is for a bound clinic only; without one, the no-clinic image takes
    // its place.
    const bool bound = m_deFaultClinModel && m_deFaultClinModel->state == BindingState::Bound;
    if (m_smileView) {
        m_smileView->setVisible(bound && services.isEmpty());
        m_smileView->raise();
    }
}

QWidget* ServiceViewController::leftButton() const
{
    return const_cast<ServiceViewController*>(this)->navigationItem()->leftBarButtonItem();
}

// Sets the left button and decides which of the smile view, the no-clinic image and the create
// button is visible. It does nothing for a role other than doctor or before the table exists.
void ServiceViewController::redrawLeftButton()
{
    if (!isDoctor() || !m_table)
        return;
    const auto setButton = [this](const QString& title, bool dot) {
        const auto action = [this] { doLeftAc(); };
        QWidget* button = dot
            ? static_cast<QWidget*>(Global::navBarLeftBtnBackWith(this, action, title, QString::fromLatin1(kDotImage)))
            : static_cast<QWidget*>(Global::barButtonByBackWith(this, action, title));
        navigationItem()->setLeftBarButtonItem(button);
    };
    const QList<std::shared_ptr<ClinicModel>> rows = records_cast<ClinicModel>(m_dataList);
    if (m_deFaultClinModel && !m_deFaultClinModel->clinic.name.isEmpty()
        && m_deFaultClinModel->state == BindingState::Bound) {
        // Without rows the button already in place is kept, for instance after a failed
        // sendPreInvite, and only the views below are updated.
        if (!rows.isEmpty()) {
            bool dot = false;
            // One invitation or one nonzero count on any row is enough, so other clinics light the
            // dot too.
            for (const auto& row : rows)
                dot = dot || row->state == BindingState::Invited || serviceCountsOf(*row) >= 1;
            setButton(Global::clinicTitle(m_deFaultClinModel->clinic.name), dot);
        }
        m_noClinicView->hide();
        m_createButton->hide();
        m_smileView->setVisible(m_serviceList && m_serviceList->isEmpty());
        m_smileView->raise();
        return;
    }
    // Without a usable clinic only invitations light the dot; the counts are not looked at.
    bool invited = false;
    for (const auto& row : rows)
        invited = invited || row->state == BindingState::Invited;
    setButton(QString::fromUtf8(kUnboundTitle), invited);
    m_smileView->hide();
    m_noClinicView->show();
    m_noClinicView->raise();
    // The stored manager flag settles it at once. Otherwise the create button is shown first and
    // hidden again if checkIsDoctor reports a manager.
    if (Services::defaults().integerForKey(SessionKeys::k_isManager_role) == 1) {
        m_createButton->hide();
        return;
    }
    m_createButton->show();
    m_createButton->raise();
    // The answer may come after this screen is destroyed; the guarded pointer turns null then and
    // the callback returns.
    QPointer<ServiceViewController> self(this);
    AccountTool::checkIsDoctor({}, [self](bool manager) {
        if (!self || !manager || !self->m_createButton)
            return;
        self->m_createButton->hide();
        self->m_table->reloadData();
    });
}

// Does nothing when the screen is not inside a drawer.
void ServiceViewController::doLeftAc()
{
    if (platform::DrawerController* drawer = drawerController()) {
        drawer->setShowsShadow(false);
        drawer->toggleLeftDrawer(true);
    }
}

// The clinic is set before the refresh, whose answer passes through chooseClinic and may confirm
// or replace it.
void ServiceViewController::packup(const QVariant& object)
{
    m_deFaultClinModel = serviceRecordOf<ClinicModel>(object);
    refresh();
    sendPreInvite();
}

// The clinic is the object itself when userInfo is empty, otherwise the entry under the model key.
// Unlike packup, this loads the services directly without chooseClinic, so the clinic handed over
// stays current.
void ServiceViewController::backToOrder(const QVariant& object, const QVariantMap& userInfo)
{
    m_deFaultClinModel = serviceRecordOf<ClinicModel>(
        userInfo.isEmpty() ? object : userInfo.value(QString::fromLatin1(BackToOrderList::model)));
    reloadServiceList();
    sendPreInvite();
}

void ServiceViewController::createClinicAction()
{
    m_doctorInfo = AccountTool::doctorInfo();
    // Without an archived doctor record no name is passed, which differs from passing an empty
    // one.
    AgreementVC::pushForCreatingClinic(
        this, m_doctorInfo ? std::optional<QString>(m_doctorInfo->realname) : std::nullopt);
}

// Section 0 is online and any other number offline. The reference points into a member that
// takeServiceList refills, so it must not be kept beyond the current call.
const QList<DocSevListModel>& ServiceViewController::rowsOf(int section) const
{
    return section == 0 ? m_online : m_offline;
}

int ServiceViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return 2;
}

int ServiceViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    return int(rowsOf(section).size());
}

platform::TableViewCell* ServiceViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<QRVServerCell>(indexPath);
    const QList<DocSevListModel>& rows = rowsOf(indexPath.section);
    cell->fillDataWithModel(rows[indexPath.row]);
    // Only the last online row gets the full-width line: with 3 online rows that is row 2. The
    // last offline row does not.
    cell->setFullWidthSeparator(indexPath.section == 0 && indexPath.row == int(rows.size()) - 1);
    return cell;
}

int ServiceViewController::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    return QRVServerCell::heightFor(rowsOf(indexPath.section)[indexPath.row], tableView->width());
}

int ServiceViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    // An empty section takes no header space, matching the null view from viewForHeaderInSection;
    // the two conditions must stay the same.
    return rowsOf(section).isEmpty() ? 0 : kHeaderHeight;
}

int ServiceViewController::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

QWidget* ServiceViewController::viewForHeaderInSection(platform::TableView* tableView, int section)
{
    if (rowsOf(section).isEmpty())
        return nullptr;
    auto* header = new QWidget;
    header->resize(tableView->width(), kHeaderHeight);
    // The label starts 10 pixels down and is 40 high, filling the header's 50. Its two lines sit
    // at 0 and 39 inside the label.
    QLabel* label = plainLabel(header, QString::fromUtf8(section == 0 ? kOnlineTitle : kOfflineTitle), kHeaderStyle,
        QRect(0, 10, tableView->width(), 40));
    label->setAutoFillBackground(true);
    fillBackground(label, Palette::kWhite);
    auto* top = new QWidget(label);
    top->setGeometry(0, 0, label->width(), 1);
    fillBackground(top, ServicesStyle::kLineGrey);
    auto* bottom = new QWidget(label);
    bottom->setGeometry(0, label->height() - 1, label->width(), 1);
    fillBackground(bottom, AppStyle::kGreen);
    return header;
}

void ServiceViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Done before any return, so the row does not stay highlighted when a create is sent instead
    // of a page opened.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QList<DocSevListModel>& rows = rowsOf(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= rows.size())
        return;
    const DocSevListModel& row = rows[indexPath.row];
    // A catalogue service with off_public equal to 1 is created under its own id, and the add row
    // of the custom kind under id "0"; both open later, when the create answer arrives. All other
    // rows open directly.
    if (row.service_id != ServiceKind::Custom) {
        if (row.off_public == 1) {
            sendCreate(QString::number(row.service_id));
            return;
        }
    } else if (QRVServerCell::isAddRow(row)) {
        sendCreate(QStringLiteral("0"));
        return;
    }
    // A copy, because a reload while the page is open replaces the lists this row lives in.
    m_opening = std::make_shared<DocSevListModel>(row);
    openPage(m_opening, true);
}

// The answer comes back under kSwichOn, where onRequestFinished reloads the list and opens the
// created service.
void ServiceViewController::sendCreate(const QString& serviceId)
{
    const qint64 clinicId = m_deFaultClinModel ? m_deFaultClinModel->clinic.id : 0;
    post(kSwichOn, endpoint::doctor::service::create, RecordClass::of<DocSevListModel>(),
        ServiceCreateRequest::params(AccountTool::token(), Services::defaults().stringForKey(SessionKeys::doctorId),
            QString::number(clinicId), serviceId));
}

// Builds the page through the maker registered for the service's kind and pushes it. fromRow is
// true for a tapped row and false after a create.
void ServiceViewController::openPage(const std::shared_ptr<DocSevListModel>& service, bool fromRow)
{
    const ServiceKind::Page page = ServiceKind::pageFor(service->service_id);
    const auto found = serviceScreenMakers().find(page);
    // An entry may exist yet hold an empty function, and calling that would throw, so both cases
    // are checked.
    if (found == serviceScreenMakers().end() || !found->second)
        return;
    PageInput input;
    input.service = service;
    if (page == ServiceKind::Page::Video) {
        // The page shows the doctor's record: the archived one, as the create-clinic action reads it.
        input.docInfo = AccountTool::doctorInfo();
        input.clinicModel = m_deFaultClinModel;
    }
    if (fromRow) {
        // The page keeps this callback and may call it after the list screen is gone; the guarded
        // pointer makes it do nothing then.
        QPointer<ServiceViewController> self(this);
        input.onOffBlock = [self] {
            if (self)
                self->refresh();
        };
    }
    platform::ViewController* screen = found->second(input);
    // A maker may decline by returning null.
    if (!screen)
        return;
    // With no navigation controller to push onto, the screen just made is deleted here, as nothing
    // else would show it.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}
