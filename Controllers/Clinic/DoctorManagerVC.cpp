/*
 * Shows one doctor of a clinic, either as a pending invitation or as a table of details, services
 * and settings. The binding state given to the constructor decides in viewDidLoad which of the two
 * appears. For a bound doctor, headerRereshing sends three requests, and onRequestFinished sorts
 * their answers by tag into the shared fields and reloads the table, which draws only from those
 * fields. Notifications from other screens start the same refresh or replace the doctor record.
 * Row taps lead to editors, web pages, sharing or further requests; screens from outside are built
 * by maker functions that must be installed beforehand.
 */
#include "Controllers/Clinic/DoctorManagerVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/DoctorInfoCell.h"
#include "Controllers/Clinic/LeftViewController.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Map/MapNotifications.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Services/ServiceViewController.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/QRVServerCell.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Base/PublishState.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/BindingState.h"
#include "Models/Services/ServiceKind.h"
#include "Network/Endpoints.h"
#include "Network/ServiceCreateRequest.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/WebView.h"
#include "Session/AccountTool.h"

using platform::Services;

namespace doctor_manager_detail {

constexpr auto kPlainCell = "cell";
constexpr auto kValueCell = "valueCell";
constexpr int kButtonsTop = 200;
constexpr int kButtonGap = 15;

// Each reloads the bound doctor's three lists.
const char* const kRefreshing[] = { k_Notyfication_Add_DocList, k_Notyfication_Del_DocList, kOnOffLineNotification,
    kChangedDocServiceNotification, kChangeDocServiceNotification, k_Notyfication_back_clinData,
    "changed_OpenDocService", kDeleteDocServiceNotification, "changeDocInfo" };

// The maker lives in a function-local static, so it is built on first use and shared by every
// instance of the screen. Until a setter fills it, it is empty, and callers test for that.
DoctorManagerVC::PersonInfoMaker& personInfoMaker()
{
    static DoctorManagerVC::PersonInfoMaker maker;
    return maker;
}

DoctorManagerVC::AddServerMaker& addServerMaker()
{
    static DoctorManagerVC::AddServerMaker maker;
    return maker;
}

// Reads the defaults at the moment of the call, so a request or address built after a clinic
// change carries the new id without this screen having to track it.
QString stored(const char* key)
{
    return Services::defaults().stringForKey(key);
}

} // namespace doctor_manager_detail

using namespace doctor_manager_detail;

void DoctorManagerVC::setPersonInfoMaker(PersonInfoMaker maker)
{
    personInfoMaker() = std::move(maker);
}

void DoctorManagerVC::setAddServerMaker(AddServerMaker maker)
{
    addServerMaker() = std::move(maker);
}

// A null doctor is replaced by an empty record, and later assignments also store only non-null
// records, so m_docInfoModel can be dereferenced without a test. The clinic gets no such
// replacement and may stay null.
DoctorManagerVC::DoctorManagerVC(qint64 onlyBeforModelCanNotRefreshState, std::shared_ptr<DoctorInfoModel> docInfoModel,
    std::shared_ptr<ClinicModel> clinicModel, QWidget* parent)
    : BaseViewController(parent)
    , m_state(onlyBeforModelCanNotRefreshState)
    , m_docInfoModel(docInfoModel ? std::move(docInfoModel) : std::make_shared<DoctorInfoModel>())
    , m_clinicModel(std::move(clinicModel))
{
}

// The observers registered in observe() capture this, so they have to be removed before the object
// goes away; otherwise a later notification would call into a destroyed screen.
DoctorManagerVC::~DoctorManagerVC()
{
    Services::notifications().removeObserver(this);
}

// Builds both forms of the screen hidden and then shows the one that fits the state. The observers
// are registered before the table exists, which is why the handlers test m_baseTable before
// reloading it.
void DoctorManagerVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    observe();
    backBtn();
    hideTabbar();
    setCustomLabP(m_docInfoModel->realname);
    fillBackground(this, AppStyle::kBackground);

    const QSize screen = platform::MainScreen::main().bounds();
    m_baseTable = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_baseTable->setGeometry(0, kTopBars, screen.width(), screen.height() - kTopBars);
    m_baseTable->setBackgroundColor(AppStyle::kBackground);
    m_baseTable->registerCell(QString::fromLatin1(QRVServerCell::kReuseIdentifier), [] { return new QRVServerCell; });
    m_baseTable->registerCell(QString::fromLatin1(DoctorInfoCell::kReuseIdentifier), [] { return new DoctorInfoCell; });
    m_baseTable->registerCell(QString::fromLatin1(kPlainCell), [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Default, QString::fromLatin1(kPlainCell));
    });
    m_baseTable->registerCell(QString::fromLatin1(kValueCell), [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Value1, QString::fromLatin1(kValueCell));
    });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    m_baseTable->hide();
    // Built after the table, so these sibling widgets lie above it in Qt's stacking order.
    buildStateViews();
    m_header = new platform::RefreshHeader(m_baseTable, [this] { headerRereshing(); });

    // Only the default case loads data at once. The two invitation states show their label and
    // buttons and leave the table hidden.
    switch (m_state) {
    case BindingState::Invited:
        m_stateLab->setText(QString::fromUtf8(kInvitedText));
        m_stateLab->show();
        // Alone, the withdrawal takes the place of the missing re-invitation.
        m_cancelBand->move(m_cancelBand->x(), m_previewBtn->y());
        m_cancelBand->show();
        break;
    case BindingState::Refused:
        m_stateLab->setText(QString::fromUtf8(kRefusedText));
        m_stateLab->show();
        m_previewBtn->show();
        m_cancelBand->show();
        break;
    default:
        m_baseTable->show();
        headerRereshing();
        break;
    }
}

// Names in kRefreshing carry nothing this screen reads, so they simply trigger a full refresh. The
// last two observers use the posted object or user info, and their handlers filter out what is not
// meant for this doctor.
void DoctorManagerVC::observe()
{
    auto& center = Services::notifications();
    for (const char* name : kRefreshing)
        center.addObserver(name, this, [this](const platform::Notification&) { headerRereshing(); });
    center.addObserver(kChangedClinicInfo, this, [this](const platform::Notification& n) { changedDoctor(n.object); });
    center.addObserver(
        QStringLiteral("changeAvatar"), this, [this](const platform::Notification& n) { changedAvatar(n.userInfo); });
}

void DoctorManagerVC::buildStateViews()
{
    const int w = platform::MainScreen::main().width();
    m_previewBtn = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QString::fromUtf8(kReinviteTitle));
    m_previewBtn->setParent(this);
    m_previewBtn->move(m_previewBtn->x(), kTopBars + kButtonsTop);
    connect(m_previewBtn, &platform::Button::clicked, this, [this] { previewAction(); });
    m_cancelBand = Global::buttonWithLightRedAndHeilightDarkRedButtonTitle(QString::fromUtf8(kWithdrawTitle));
    m_cancelBand->setParent(this);
    // Placed from the first button's real geometry: its last inner row, plus 1, plus the gap of
    // 15. Moving the first button therefore has to happen before this line.
    m_cancelBand->move(m_cancelBand->x(), m_previewBtn->geometry().bottom() + 1 + kButtonGap);
    connect(m_cancelBand, &platform::Button::clicked, this, [this] { cancelBtnAction(); });
    // The label is 20 high and starts 40 above the first button, which leaves 20 free between
    // them.
    m_stateLab = plainLabel(this, QString(), ClinicStyle::kState, QRect(0, m_previewBtn->y() - 20 - 20, w, 20));
    m_stateLab->setAlignment(Qt::AlignCenter);
    for (QWidget* v : { static_cast<QWidget*>(m_previewBtn.data()), static_cast<QWidget*>(m_cancelBand.data()),
             static_cast<QWidget*>(m_stateLab.data()) })
        v->hide();
}

// Sends the service list, doctor record and dividend setting as three independent requests. They
// may be answered in any order, and each answer ends the refresh header and reloads the table on
// its own.
void DoctorManagerVC::headerRereshing()
{
    const QString doctorId = QString::number(m_docInfoModel->id);
    post(kServiceListTag, endpoint::doctor::service::list, RecordClass::of<DocSevListModel>(),
        valueKeys(
            AccountTool::token(), "access_token", doctorId, "doctor_id", stored(SessionKeys::clinic_ID), "clinic_id"));
    postWithDic(kDoctorInfoTag, endpoint::doctor::infoForId, RecordClass::of<DoctorInfoModel>(),
        valueKeys(AccountTool::token(), "access_token", doctorId, "id"));
    postWithDic(kDividendsTag, endpoint::doctor::service::dividends, nullptr, dividendParams(std::nullopt));
}

// One endpoint serves both reading and writing. Without a value the request carries action = 1 and
// asks for the setting; with a value it carries dividends = 0 or 1 and changes it. A missing
// clinic is sent as id 0.
RequestParams DoctorManagerVC::dividendParams(std::optional<int> dividends) const
{
    RequestParams params = valueKeys(AccountTool::token(), "access_token",
        m_clinicModel ? m_clinicModel->id : qint64(0), "clinic_id", m_docInfoModel->id, "doctor_id");
    if (dividends)
        params.add(QStringLiteral("dividends"), QVariant(*dividends));
    else
        params.add(QStringLiteral("action"), QVariant(1));
    return params;
}

// Prefers the clinic stored for previews and falls back to the session's clinic. For doctor 42
// with no preview clinic and session clinic 7, the address ends in 42?clinic_id=7.
QString DoctorManagerVC::previewUrl() const
{
    QString clinic = stored(K_PreView_ClincID);
    if (clinic.isEmpty())
        clinic = stored(SessionKeys::clinic_ID);
    return quordoctorApi::getServerApi(endpoint::preview::doctorPrefix) + QString::number(m_docInfoModel->id)
        + QStringLiteral("?clinic_id=") + clinic;
}

// Unlike previewUrl, this does not fall back to the session's clinic: without a stored preview
// clinic the link ends at the doctor's id and has no query.
QString DoctorManagerVC::shareUrl() const
{
    const QString base
        = quordoctorApi::getServerApi(endpoint::preview::doctorPrefix) + QString::number(m_docInfoModel->id);
    const QString clinic = stored(K_PreView_ClincID);
    return clinic.isEmpty() ? base : base + QStringLiteral("?clinic_id=") + clinic;
}

// toLongLong yields 0 for text that is not a number, so the path still has a numeric clinic part
// when nothing usable is stored.
QString DoctorManagerVC::unbindingUrl() const
{
    // Both ids go into the path as numbers, never as whatever text the defaults hold.
    return LeftViewController::cancelBindingUrl(stored(SessionKeys::clinic_ID).toLongLong(), m_docInfoModel->id);
}

// Serves both the button and the table's preview row, so the state decides its meaning. For a
// refused invitation it sends the invitation again, for an open one it does nothing, and otherwise
// it opens the doctor's page in a web view.
void DoctorManagerVC::previewAction()
{
    if (m_state == BindingState::Refused) {
        post(kRepeatInviteTag, endpoint::clinic::doctor::repeatInvite, nullptr,
            valueKeys(AccountTool::token(), "access_token", m_docInfoModel->invite_id, "invite_id"));
        return;
    }
    if (m_state == BindingState::Invited)
        return;
    auto* web = new WebViewController;
    web->setWebTitle(QStringLiteral("预览"));
    web->setFlag(QString::fromLatin1(WebViewController::kShareFlag));
    web->setDocInfoModel(m_docInfoModel);
    web->setWebUrlString(previewUrl());
    pushScreen(web);
}

// Serves the withdrawal button and the table's unbinding row. In the two invitation states it asks
// first and then deletes the invitation by its invite_id; for a bound doctor it opens the
// unbinding page over the table.
void DoctorManagerVC::cancelBtnAction()
{
    if (m_state == BindingState::Invited || m_state == BindingState::Refused) {
        const platform::Retained<DoctorManagerVC> self(this);
        platform::AlertView* alert = platform::AlertView::show(QString(), QString::fromUtf8(kWithdrawQuestion),
            QStringLiteral("取消"), { QStringLiteral("确认") }, [self](int index) {
                // Index 0 is the cancel button, so any other index confirms. The request goes out
                // only from this callback, after the user has answered.
                if (self && index != 0)
                    self->post(kDeleteInviteTag, endpoint::clinic::doctor::deleteInvite, nullptr,
                        valueKeys(AccountTool::token(), "access_token", self->m_docInfoModel->invite_id, "invite_id"));
            });
        if (alert)
            alert->setTag(kWithdrawAlertTag);
        return;
    }
    // The web view is made once and kept. Later calls only bring it to the front and load the
    // address again, built from the ids that are current at that time.
    if (!m_unbindingView) {
        const QSize screen = platform::MainScreen::main().bounds();
        m_unbindingView = new platform::WebView(this);
        m_unbindingView->setGeometry(0, kTopBars, screen.width(), screen.height() - kTopBars);
    }
    m_unbindingView->show();
    m_unbindingView->raise();
    m_unbindingView->loadRequest(QUrl(unbindingUrl()));
}

// Shared by shareClick and the share row's hint text, so the row shows its locked text exactly
// when a tap would be refused.
bool DoctorManagerVC::isShareable() const
{
    return m_docInfoModel->publish == PublishState::Approved
        || m_docInfoModel->publish == PublishState::ChangeUnderReview;
}

void DoctorManagerVC::shareClick()
{
    if (!isShareable()) {
        showMbHudWithInfo(kShareRefusedText);
        return;
    }
    // A second tap while the sheet is open must not stack another one on top of it.
    if (m_sheet && m_sheet->isOpen())
        return;
    m_sheet = CustomActionSheet::showPageShare(this, window());
}

// The sheet reports the chosen target by index. The link is built only now, so it uses the doctor
// and preview clinic current at the choice, not those from when the sheet opened.
void DoctorManagerVC::choseAtIndex(int index)
{
    const QString link = shareUrl();
    PageShare::send(index, PageShare::doctorText(link), link, PageShare::hudOn(this));
}

// Sends the opposite of the known setting and leaves the field alone. The row changes only when
// the answer confirms a value: if it is on, 0 is sent, and an answer of 0 then turns the row to
// "否".
void DoctorManagerVC::switchDoctorServiceDividends()
{
    postWithDic(
        kDividendsTag, endpoint::doctor::service::dividends, nullptr, dividendParams(m_doctorCanEditDividends ? 0 : 1));
}

// Chooses between creating a service and editing it. A non-custom service with off_public 1 is
// created under its own service_id, the custom add row is created under id "0", and anything else
// goes straight to its editor. After a create, the editor opens once the answer arrives.
void DoctorManagerVC::pushServerEditor(const DocSevListModel& service)
{
    if (service.service_id != ServiceKind::Custom && service.off_public == 1) {
        sendCreate(QString::number(service.service_id));
        return;
    }
    if (service.service_id == ServiceKind::Custom && QRVServerCell::isAddRow(service)) {
        sendCreate(QStringLiteral("0"));
        return;
    }
    // The argument may refer into a list that takeServices clears on the next refresh, so the
    // editor gets its own copy.
    openEditor(std::make_shared<DocSevListModel>(service), true);
}

void DoctorManagerVC::sendCreate(const QString& serviceId)
{
    post(kCreateTag, endpoint::doctor::service::create, RecordClass::of<DocSevListModel>(),
        ServiceCreateRequest::params(
            AccountTool::token(), QString::number(m_docInfoModel->id), stored(SessionKeys::clinic_ID), serviceId));
}

// Builds the page input by kind: a referral page gets no doctor, and only a video page gets the
// clinic. A kind without an installed maker opens nothing.
void DoctorManagerVC::openEditor(const std::shared_ptr<DocSevListModel>& service, bool fromRow)
{
    const ServiceKind::Page page = ServiceKind::pageFor(service->service_id);
    const ServiceViewController::ScreenMaker maker = ServiceViewController::screenMaker(page);
    if (!maker)
        return;
    ServiceViewController::PageInput input;
    input.service = service;
    if (page != ServiceKind::Page::Referral)
        input.docInfo = m_docInfoModel;
    if (page == ServiceKind::Page::Video)
        input.clinicModel = m_clinicModel;
    // fromRow is false after a create, because that path has already started a refresh. From a
    // row, referral and custom pages get a callback that refreshes this screen; the QPointer makes
    // it do nothing if this screen has been destroyed by then.
    if (fromRow && (page == ServiceKind::Page::Referral || page == ServiceKind::Page::Custom)) {
        const QPointer<DoctorManagerVC> self(this);
        input.onOffBlock = [self] {
            if (self)
                self->headerRereshing();
        };
    }
    pushScreen(maker(input));
}

// Accepts null, so callers can pass a maker's result directly. Without a navigation controller
// nobody would take the new screen over, so it is scheduled for deletion here.
void DoctorManagerVC::pushScreen(platform::ViewController* screen)
{
    if (!screen)
        return;
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void DoctorManagerVC::addserver()
{
    const AddServerMaker& maker = addServerMaker();
    if (!maker)
        return;
    AddServerInput input;
    input.doctorID = QString::number(m_docInfoModel->id);
    input.clinicID = stored(SessionKeys::clinic_ID);
    // Left unset when no services are loaded, so the receiver can tell that from a list with
    // entries.
    if (!m_dataList.isEmpty())
        input.beforeModelAry = m_dataList;
    pushScreen(maker(input));
}

void DoctorManagerVC::changedDoctor(const QVariant& object)
{
    // Clinic editors post their clinic records under the same name: only this doctor's record counts.
    const auto doctor = record_cast<DoctorInfoModel>(object.value<BaseInfoPtr>());
    if (!doctor || doctor->id != m_docInfoModel->id)
        return;
    // A new record is stored instead of changing the old one, so screens that were handed the
    // earlier pointer keep the record they opened with.
    m_docInfoModel = std::make_shared<DoctorInfoModel>(*doctor);
    if (m_baseTable)
        m_baseTable->reloadData();
}

// Only messages with type "manager-doctor" are taken. The picture is written into the existing
// record, so every holder of the same pointer sees the new address, unlike in changedDoctor.
void DoctorManagerVC::changedAvatar(const QVariantMap& userInfo)
{
    if (userInfo.value(QStringLiteral("type")).toString() != QLatin1String("manager-doctor"))
        return;
    m_docInfoModel->avatar = userInfo.value(QStringLiteral("imageUrl")).toString();
    if (m_baseTable)
        m_baseTable->reloadData();
}

// Rebuilds all three lists together, so that they describe the same answer. m_dataList keeps the
// received order, and the other two split it by online: flags 1, 0, 1 give two online rows and one
// offline row. Records of another type are dropped.
void DoctorManagerVC::takeServices(const RecordList& rows)
{
    m_dataList.clear();
    m_online.clear();
    m_offline.clear();
    for (const BaseInfoPtr& row : rows)
        if (const auto service = record_cast<DocSevListModel>(row)) {
            m_dataList.push_back(*service);
            (service->online != 0 ? m_online : m_offline).push_back(*service);
        }
}

// Handles the answers to all requests of this screen, chosen by tag. A failed answer leaves the
// stored lists, doctor and dividend setting as they were, and the end of the method still stops
// the refresh header and redraws the table.
void DoctorManagerVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    const auto showMsg = [&] {
        if (msg && !msg->isEmpty())
            showMbHudWithInfo(*msg);
    };
    if (tag == QLatin1String(kRepeatInviteTag) || tag == QLatin1String(kDeleteInviteTag)) {
        const bool repeat = tag == QLatin1String(kRepeatInviteTag);
        if (status == 200) {
            showMbHudWithInfo(QString::fromUtf8(repeat ? kReinvitedText : kWithdrawnText));
            // Observers are told before the delayed close starts, so they can update their lists
            // while this screen is still there.
            Services::notifications().post(repeat ? kRepeatedNotification : kWithdrawnNotification,
                QVariant::fromValue(static_cast<QObject*>(this)));
            popAfter(kCloseDelayMs);
        } else {
            showMsg();
        }
    } else if (tag == QLatin1String(kServiceListTag)) {
        // Success without a list counts as an empty list and clears the rows, while a failure
        // keeps the old rows and shows a message.
        if (status == 200)
            takeServices(dataList.value_or(RecordList()));
        else
            showMbHudWithInfo(kFailureText);
    } else if (tag == QLatin1String(kDoctorInfoTag)) {
        // Both the status and the cast are checked, since storing a null record would break every
        // later use of m_docInfoModel.
        if (const auto doctor = record_cast<DoctorInfoModel>(response); status == 200 && doctor)
            m_docInfoModel = doctor;
    } else if (tag == QLatin1String(kCreateTag)) {
        const auto created = record_cast<DocSevListModel>(response);
        if (status == 200 && created) {
            // The refresh starts first so the list behind the editor picks up the new service.
            // This is why openEditor is told that it was not opened from a row.
            headerRereshing();
            openEditor(std::make_shared<DocSevListModel>(*created), false);
        } else {
            showMsg();
        }
    } else if (tag == QLatin1String(kDividendsTag)) {
        // Reads data.dividends and accepts it only as a number. With a missing body the value is
        // null, fails that test and leaves the setting unchanged.
        const QJsonValue flag = result
            ? result->value(QStringLiteral("data")).toObject().value(QStringLiteral("dividends"))
            : QJsonValue();
        if (status == 200 && JsonNumber::numberOf(flag))
            m_doctorCanEditDividends = JsonNumber::integerOf<qint64>(flag) != 0;
    }
    if (m_header)
        m_header->endRefreshing();
    if (m_baseTable)
        m_baseTable->reloadData();
}

// Sections are fixed: the doctor, online services, offline services, preview with sharing, and
// dividends with unbinding. Rows, heights and taps all switch on these numbers, so a new section
// has to be added to each of them.
int DoctorManagerVC::numberOfSectionsInTableView(platform::TableView*)
{
    return 5;
}

int DoctorManagerVC::numberOfRowsInSection(platform::TableView*, int section)
{
    switch (section) {
    case 0:
        return 1;
    case 1:
    case 2:
        return int(servicesOf(section).size());
    default:
        return 2;
    }
}

// Reused cells may have served another row, so each branch writes again the texts that differ
// between its rows, even when the new value is empty.
platform::TableViewCell* DoctorManagerVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const int section = indexPath.section;
    if (section == 0) {
        auto* cell = tableView->dequeue<DoctorInfoCell>(indexPath);
        cell->fillDataWithModel(*m_docInfoModel);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    if (section == 1 || section == 2) {
        auto* cell = tableView->dequeue<QRVServerCell>(indexPath);
        const QList<DocSevListModel>& rows = servicesOf(section);
        const bool last = indexPath.row == int(rows.size()) - 1;
        cell->fillDataWithModel(rows[indexPath.row]);
        cell->setFullWidthSeparator(last);
        // Set after the fill, so that the fill cannot put the row's own picture back over it.
        if (section == 2 && last)
            cell->pictureView()->setPixmap(platform::imageNamed(QString::fromLatin1(kLastOfflinePicture)));
        return cell;
    }
    if (section == 3) {
        auto* cell = tableView->dequeueReusableCell(QString::fromLatin1(kPlainCell), indexPath);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->textLabel()->setText(QString::fromUtf8(indexPath.row == 0 ? kPreviewRowTitle : kShareRowTitle));
        setTextColor(cell->textLabel(), AppStyle::kGreen);
        // The hint label is added to a cell once and found again by its object name; creating it
        // on each pass would pile up labels on reused cells. On a 375 wide screen it spans 145 to
        // 345.
        auto* detail = cell->findChild<QLabel*>(QStringLiteral("shareState"));
        if (!detail) {
            const int w = platform::MainScreen::main().width();
            detail = plainLabel(cell, QString(), ClinicStyle::kWhichHospital, QRect(w - 30 - 200, 0, 200, kRowHeight));
            detail->setObjectName(QStringLiteral("shareState"));
            detail->setProperty("tag", kShareLabelTag);
            detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        detail->setText(indexPath.row == 1 && !isShareable() ? QString::fromUtf8(kShareLockedText) : QString());
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell(QString::fromLatin1(kValueCell), indexPath);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->textLabel()->setText(QString::fromUtf8(indexPath.row == 0 ? kDividendsRowTitle : kUnbindRowTitle));
    setTextColor(cell->textLabel(), Palette::kRed);
    cell->detailTextLabel()->setText(
        indexPath.row == 0 ? QString::fromUtf8(m_doctorCanEditDividends ? "是" : "否") : QString());
    return cell;
}

int DoctorManagerVC::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // The doctor row has no fixed height, so a throwaway cell is filled with the same record and
    // its resulting height is used. The row and its measurement then cannot drift apart.
    if (indexPath.section == 0) {
        DoctorInfoCell probe;
        probe.fillDataWithModel(*m_docInfoModel);
        return probe.height();
    }
    if (indexPath.section == 1 || indexPath.section == 2)
        return QRVServerCell::heightFor(servicesOf(indexPath.section)[indexPath.row], tableView->width());
    return kRowHeight;
}

// An empty service section has neither header nor footer and so takes no space. The other sections
// have no header but keep the footer as a gap.
int DoctorManagerVC::heightForHeaderInSection(platform::TableView*, int section)
{
    return (section == 1 || section == 2) && !servicesOf(section).isEmpty() ? kServiceHeaderHeight : 0;
}

int DoctorManagerVC::heightForFooterInSection(platform::TableView*, int section)
{
    return (section == 1 || section == 2) && servicesOf(section).isEmpty() ? 0 : kFooterHeight;
}

QWidget* DoctorManagerVC::viewForHeaderInSection(platform::TableView* tableView, int section)
{
    // The same condition as in heightForHeaderInSection; the two have to change together, or a
    // section would get a height without a view or the reverse.
    if ((section != 1 && section != 2) || servicesOf(section).isEmpty())
        return nullptr;
    const int w = tableView->width();
    auto* header = new QWidget;
    header->resize(w, kServiceHeaderHeight);
    header->setAutoFillBackground(true);
    fillBackground(header, AppStyle::kBackground);
    QLabel* label = plainLabel(header, QString::fromUtf8(section == 1 ? kOnlineTitle : kOfflineTitle),
        ClinicStyle::kServiceHeader, QRect(0, 0, w, kServiceHeaderHeight));
    label->setAutoFillBackground(true);
    fillBackground(label, Palette::kWhite);
    // The two lines are created after the white label, which fills the whole header. Later
    // siblings are stacked above earlier ones in Qt, so the order keeps them visible.
    auto* top = new QWidget(header);
    top->setGeometry(0, 0, w, 1);
    fillBackground(top, Palette::kHairline);
    auto* bottom = new QWidget(header);
    bottom->setGeometry(0, kServiceHeaderHeight - 1, w, 1);
    fillBackground(bottom, AppStyle::kGreen);
    return header;
}

QWidget* DoctorManagerVC::viewForFooterInSection(platform::TableView* tableView, int section)
{
    // Asks the height method instead of repeating its condition, so a view is made exactly for the
    // sections that reserve room for it.
    if (heightForFooterInSection(tableView, section) == 0)
        return nullptr;
    auto* footer = new QWidget;
    footer->resize(tableView->width(), kFooterHeight);
    return footer;
}

void DoctorManagerVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.section) {
    case 0: {
        const PersonInfoMaker& maker = personInfoMaker();
        // With no maker installed, null is passed on, and pushScreen ignores it.
        pushScreen(maker ? maker(m_docInfoModel) : nullptr);
        return;
    }
    case 1:
    case 2: {
        const QList<DocSevListModel>& rows = servicesOf(indexPath.section);
        // The lists can be replaced by a refresh between drawing and tapping, so the row is
        // checked against the current size before it is used.
        if (indexPath.row >= 0 && indexPath.row < rows.size())
            pushServerEditor(rows[indexPath.row]);
        return;
    }
    case 3:
        if (indexPath.row == 0)
            previewAction();
        else
            shareClick();
        return;
    default:
        if (indexPath.row == 0)
            switchDoctorServiceDividends();
        else
            cancelBtnAction();
        return;
    }
}
