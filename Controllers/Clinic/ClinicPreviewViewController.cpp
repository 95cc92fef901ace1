/*
 * Shows one clinic's record in a three-section table and sends the user on to the editors, the
 * preview, the share sheet and the audit details. The page holds a shared ClinicModel as its
 * single source: rows are worked out from it on each reload, and notifications or server answers
 * replace or patch it and then reload the table. Most editors get a copy and report back through a
 * notification, so the observers stay registered while the page is covered. Saves go out under one
 * tag and reloads under another, and a refused save triggers a reload to return to the server's
 * state.
 */
#include "Controllers/Clinic/ClinicPreviewViewController.h"

#include "Controllers/Audit/ReviewDetailsViC.h"
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ChangeName_telViewController.h"
#include "Controllers/Clinic/ClinicIdentityViewController.h"
#include "Controllers/Clinic/ClinicIntroViewController.h"
#include "Controllers/Clinic/ClinicTypeVC.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Clinic/TreatItemViewController.h"
#include "Controllers/Map/QRVCustomAnnotationView.h"
#include "Controllers/Map/QRVMapViewController.h"
#include "Controllers/Profile/HeadPortraitController.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Base/PublishState.h"
#include "Network/ClinicEditRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/RoundedPictureView.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Session/AccountTool.h"

#include <QJsonObject>
#include <iterator>

namespace clinic_preview_detail {

// The eight record rows, then preview and share, then the single audit row.
constexpr int kSections = 3;
constexpr int kAvatarTop = 20;
constexpr qreal kAvatarRadius = 3;
constexpr int kLowerHudFontSize = 17;
// The lower HUD sits this far above the bottom of the page's view.
constexpr int kLowerHudBottomGap = 85;
// These three bring data along: a record in the notification's object, "type" and "imageUrl" in
// its userInfo, and the server's JSON answer in its object, in this order.
constexpr auto kChangedClinicInfo = "changedClinicInfo";
constexpr auto kChangeAvatar = "changeAvatar";
constexpr auto kChangeClinic = "changeClinic";
constexpr auto kAvatarType = "clinic";
// Each of these means the record changed on the server: the page asks for it again.
constexpr const char* kReloadNotifications[]
    = { "identity", "k_Notyfication_Invite_Manager", "K_Notyfication_delete_Manager", "changeClinicType" };

// The eight titles of the record section, in order.
constexpr const char* kRecordTitles[]
    = { "云诊所类型", "云诊所名称", "诊疗科目", "云诊所认证", "云诊所管理员", "客服电话", "云诊所简介", "云诊所地址" };
// The values are row numbers and indexes into kRecordTitles at once, so both lists must keep the
// same order. A title added without a value here would show a row with an empty value that opens
// nothing.
enum RecordRow : int { TypeRow, NameRow, ProjectRow, IdentityRow, ManagersRow, PhoneRow, IntroRow, AddressRow };

// Holds the one maker for all pages, created on first use so that it can be installed at any point
// of start-up.
ClinicPreviewViewController::ManagersPageMaker& managersMaker()
{
    static ClinicPreviewViewController::ManagersPageMaker maker;
    return maker;
}

QString setOrUnset(bool set)
{
    return QString::fromUtf8(set ? ClinicPreviewViewController::kSetText : ClinicPreviewViewController::kUnsetText);
}

QString textOrUnset(const QString& text)
{
    return text.isEmpty() ? QString::fromUtf8(ClinicPreviewViewController::kUnsetText) : text;
}

} // namespace clinic_preview_detail

void ClinicPreviewViewController::setManagersPageMaker(ManagersPageMaker maker)
{
    clinic_preview_detail::managersMaker() = std::move(maker);
}

// Gives the audit state's text and colour for the last row, or nothing when PublishState has no
// text for the state; callers then show an empty value in the ordinary colour.
std::optional<ClinicPreviewViewController::AuditLook> ClinicPreviewViewController::auditLook(qint64 publish)
{
    namespace d = clinic_preview_detail;
    const QString text = PublishState::text(publish);
    if (text.isEmpty())
        return std::nullopt;
    switch (publish) {
    case PublishState::NotSubmitted:
    case PublishState::Rejected:
        return AuditLook { text, AppStyle::kSystemRed };
    case PublishState::Approved:
        return AuditLook { text, AppStyle::kGreen };
    // Any other state that has a text, such as one under review, is neither refused nor passed and
    // gets orange.
    default:
        return AuditLook { text, Palette::kAccentOrange };
    }
}

// Decides both the share row's hint in rowValue() and whether shareClick() opens the sheet, so the
// two cannot disagree.
bool ClinicPreviewViewController::maySharePublish(qint64 publish)
{
    return publish == PublishState::Approved || publish == PublishState::ChangeUnderReview;
}

ClinicPreviewViewController::ClinicPreviewViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

// The observers' handlers capture this and must not outlive the page.
ClinicPreviewViewController::~ClinicPreviewViewController()
{
    platform::Services::notifications().removeObserver(this);
}

// Each doctor is copied into a new shared object, so later changes to the caller's list do not
// reach the preview or the shared text.
void ClinicPreviewViewController::setDocArray(const QList<DoctorInfoModel>& doctors)
{
    m_docArray.clear();
    for (const DoctorInfoModel& doctor : doctors)
        m_docArray.append(std::make_shared<DoctorInfoModel>(doctor));
}

// Lets readers skip the null test: without a clinic they get a default record. Changes to the copy
// do not reach the page, so code that alters the record must use m_clinicModel.
ClinicModel ClinicPreviewViewController::recordCopy() const
{
    return m_clinicModel ? *m_clinicModel : ClinicModel();
}

void ClinicPreviewViewController::viewDidLoad()
{
    namespace d = clinic_preview_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    hideTabbar();
    const platform::MainScreen& screen = platform::MainScreen::main();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    // The identifier must be the one cellForRowAtIndexPath() dequeues with.
    m_tableView->registerCell(QString::fromLatin1(kCellIdentifier), [] { return new ClinicPreViewTableViewCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    auto* header = new QWidget;
    header->resize(screen.width(), kHeaderHeight);
    // The clinic's avatar: a picture with slightly rounded corners that runs the avatar action when tapped.
    auto* avatar = new platform::RoundedPictureView(d::kAvatarRadius, header);
    platform::onTap(avatar, this, [this] { imageChange(); });
    // Centred across the screen: the width left over beside the picture is halved.
    avatar->setGeometry((screen.width() - kAvatarSide) / 2, d::kAvatarTop, kAvatarSide, kAvatarSide);
    avatar->setAccessibleName(QStringLiteral("诊所头像"));
    avatar->setCursor(Qt::PointingHandCursor);
    RemoteImage::setImage(avatar, recordCopy().avatar, QStringLiteral("clinicAddDefault"));
    m_avatar = avatar;
    m_tableView->setTableHeaderView(header);
}

// Runs on each return to the page as well as on the first showing, so observe() has to stand
// repeated calls.
void ClinicPreviewViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    observe();
}

void ClinicPreviewViewController::observe()
{
    namespace d = clinic_preview_detail;
    if (m_observing)
        return;
    // Set before the observers are added and not cleared again; without it, coming back from an
    // editor would register them a second time and each notification would be handled twice.
    m_observing = true;
    platform::NotificationCenter& center = platform::Services::notifications();
    center.addObserver(d::kChangedClinicInfo, this,
        [this](const platform::Notification& n) { refreshData(n.object.value<BaseInfoPtr>()); });
    center.addObserver(
        d::kChangeAvatar, this, [this](const platform::Notification& n) { headImageChange(n.userInfo); });
    // Nothing is read from these four: each leads to a fresh request for the whole record.
    for (const char* name : d::kReloadNotifications)
        center.addObserver(name, this, [this](const platform::Notification&) { NotificationIdentity(); });
    center.addObserver(
        d::kChangeClinic, this, [this](const platform::Notification& n) { changeClinic(n.object.toJsonObject()); });
}

void ClinicPreviewViewController::refreshData(const BaseInfoPtr& object)
{
    // The doctor editors post the same name with a doctor record.
    if (auto clinic = record_cast<ClinicModel>(object)) {
        // The pointer is replaced rather than the record overwritten, so a screen still holding
        // the earlier pointer keeps the earlier record.
        m_clinicModel = clinic;
        reloadTable();
    }
}

// Takes only the audit state out of an answer shaped as data.publish and leaves the other fields
// alone.
void ClinicPreviewViewController::changeClinic(const QJsonObject& answer)
{
    // toObject() on a value that is not an object gives an empty one, so a malformed answer ends
    // as an undefined publish and is dropped by the next test.
    const QJsonValue publish = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("publish"));
    if (!m_clinicModel || publish.isUndefined() || publish.isNull())
        return;
    m_clinicModel->publish = JsonNumber::integerOf<qint64>(publish);
    reloadTable();
}

// The new picture is shown and stored first and saved afterwards. If the save is refused,
// onRequestFinished() asks for the record again, and that answer puts the server's picture back.
// Notifications whose type is not "clinic" are passed over, so another kind of avatar cannot land
// on this record.
void ClinicPreviewViewController::headImageChange(const QVariantMap& info)
{
    if (info.value(QStringLiteral("type")).toString() != QLatin1String(clinic_preview_detail::kAvatarType)
        || !m_clinicModel)
        return;
    const QString imageUrl = info.value(QStringLiteral("imageUrl")).toString();
    if (m_avatar)
        RemoteImage::setImage(m_avatar, imageUrl, QStringLiteral("clinicAddDefault"));
    m_clinicModel->avatar = imageUrl;
    if (m_clinicModel->project.isNull())
        m_clinicModel->project = QLatin1String("");
    // The parameters are built from the record as it now stands, so the avatar has to be stored
    // before this call.
    post(kChangeTag, endpoint::clinic::edit, RecordClass::of<ClinicModel>(),
        ClinicEditRequest::params(ClinicEditRequest::Sender::RecordPage, *m_clinicModel, AccountTool::token()));
}

// Fetches the record by its id, both for the reload notifications and after a refused save.
// Without a clinic there is no id to ask for.
void ClinicPreviewViewController::NotificationIdentity()
{
    if (!m_clinicModel)
        return;
    post(kReloadTag, endpoint::clinic::info, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token", m_clinicModel->id, "clinic_id"));
}

void ClinicPreviewViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kReloadTag)) {
        // A failed status and an answer of another record type both end as null, and the page then
        // keeps what it shows.
        auto clinic = status == 200 ? record_cast<ClinicModel>(response) : nullptr;
        if (!clinic)
            return;
        m_clinicModel = clinic;
        // After a refused avatar save this puts back the picture the server holds.
        if (m_avatar)
            RemoteImage::setImage(m_avatar, clinic->avatar, QStringLiteral("clinicAddDefault"));
        reloadTable();
    } else if (tag == QLatin1String(kChangeTag) && status != 200) {
        // The record shown would otherwise keep a change the server never took.
        showMbHudWithInfo(kSaveFailedText);
        // This request has the reload tag, so its own failure does not come back to this branch
        // and cannot start a loop.
        NotificationIdentity();
    }
}

// Does nothing until viewDidLoad() has made the table.
void ClinicPreviewViewController::reloadTable()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// True means the edit must stop and the user has already been told why. An approved record and one
// under review refuse both the avatar and the phone; with a change under review the avatar may
// still be replaced but the phone may not. In any other state both are open.
bool ClinicPreviewViewController::refusedByAudit(bool avatar)
{
    const qint64 publish = recordCopy().publish;
    if (publish == PublishState::Approved) {
        customLabHud(kApprovedText);
        return true;
    }
    if (publish == PublishState::UnderReview) {
        showMbHudWithInfoDown(QString::fromUtf8(kUnderReviewText));
        return true;
    }
    if (publish == PublishState::ChangeUnderReview && !avatar) {
        showMbHudWithInfoDown(QString::fromUtf8(kChangeUnderReviewText));
        return true;
    }
    return false;
}

void ClinicPreviewViewController::showMbHudWithInfoDown(const QString& text)
{
    auto* hud = new platform::ProgressHud(this);
    hud->setMode(platform::ProgressHud::Mode::Text);
    hud->setLabelText(text);
    hud->setLabelFont(AppStyle::systemFont(clinic_preview_detail::kLowerHudFontSize));
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    hud->setDimBackground(false);
    // The offset counts from the middle of the view: on a screen 800 high it is 400 - 85 = 315
    // downwards, which leaves 85 to the bottom.
    hud->setYOffset(platform::MainScreen::main().height() / 2 - clinic_preview_detail::kLowerHudBottomGap);
    // Each call makes a new HUD, so a hidden one has to leave the page or they would pile up on
    // it.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    hud->hide(true, kLowerHudMs);
}

void ClinicPreviewViewController::imageChange()
{
    // The null test comes first: without a clinic the tap is ignored silently and no audit message
    // appears.
    if (!m_clinicModel || refusedByAudit(true))
        return;
    auto* portrait = new HeadPortraitController;
    // The same value headImageChange() looks for in a notification's "type".
    portrait->setType(QString::fromLatin1(clinic_preview_detail::kAvatarType));
    // Unlike most of the editors, the portrait screen is handed the page's own record and not a
    // copy.
    portrait->setClinicModel(m_clinicModel);
    pushScreen(portrait);
}

// The clinic's id is appended to the server's preview address, so a record with id 42 gives an
// address ending in 42. The preview page and the share both use it and so show the same page.
QString ClinicPreviewViewController::previewUrl() const
{
    return quordoctorApi::getServerApi(endpoint::preview::clinicPrefix) + QString::number(recordCopy().id);
}

QString ClinicPreviewViewController::shareText() const
{
    return PageShare::clinicText(m_docArray, previewUrl());
}

// The web screen also gets the record, the doctors and the share flag, so that it has what sharing
// from there needs.
void ClinicPreviewViewController::previewBtnClick()
{
    auto* web = new WebViewController;
    web->setWebTitle(QStringLiteral("预览"));
    web->setClinicModel(m_clinicModel);
    web->setFlag(QString::fromLatin1(WebViewController::kPreviewShareFlag));
    web->setDocArray(m_docArray);
    web->setWebUrlString(previewUrl());
    pushScreen(web);
}

void ClinicPreviewViewController::shareClick()
{
    // Tested on the tap too, because the share row can still be tapped while it shows its refusal
    // text.
    if (!maySharePublish(recordCopy().publish)) {
        showMbHudWithInfo(kShareRefusedText);
        return;
    }
    // A second tap while the sheet is up would otherwise open another over it.
    if (m_sheet && m_sheet->isOpen())
        return;
    m_sheet = CustomActionSheet::showPageShare(this, window());
}

// The index goes on as it is: PageShare::send() decides what each choice does, and its messages
// appear on this page.
void ClinicPreviewViewController::choseAtIndex(int index)
{
    PageShare::send(index, shareText(), previewUrl(), PageShare::hudOn(this));
}

// Submits the clinic for audit. The fields are tested in a fixed order and just the first gap is
// reported: a record without name and phone asks for the name, and for the phone on a later try.
// Without a clinic the default record stops at the name.
void ClinicPreviewViewController::change()
{
    const ClinicModel clinic = recordCopy();
    std::optional<QString> problem;
    if (clinic.name.isEmpty())
        problem = QStringLiteral("请设置诊所名称");
    else if (clinic.adminverified != PublishState::Approved && clinic.adminverified != 1)
        problem = QStringLiteral("您的诊所还未认证");
    else if (clinic.phone.isEmpty())
        problem = QStringLiteral("请设置客服电话");
    else if (clinic.descriptions.isEmpty())
        problem = QStringLiteral("请设置诊所简介");
    else if (clinic.country.isEmpty())
        problem = QStringLiteral("请设置诊所位置");
    if (problem) {
        showMbHudWithInfo(*problem);
        return;
    }
    const platform::Retained<ClinicPreviewViewController> self(this);
    platform::AlertView::show(QString(), QString::fromUtf8(kSubmitQuestion), QStringLiteral("取消"),
        { QStringLiteral("确认") }, [self](int index) {
            // The record is read again at this point, not taken from the copy tested above, since
            // a notification may have replaced or changed it while the question was open.
            if (!self || index != 1 || !self->m_clinicModel)
                return;
            RequestParams params = ClinicEditRequest::params(
                ClinicEditRequest::Sender::RecordPage, *self->m_clinicModel, AccountTool::token());
            // The new state is put into the request and not into the record, so the page does not
            // show the clinic as under review before the server has taken it.
            params.set(QStringLiteral("publish"), QString::number(PublishState::UnderReview));
            self->post(kChangeTag, endpoint::clinic::edit, RecordClass::of<ClinicModel>(), params);
        });
}

QString ClinicPreviewViewController::rowTitle(const platform::IndexPath& indexPath) const
{
    namespace d = clinic_preview_detail;
    // The range test keeps a row beyond the titles from reading past the array; it gets an empty
    // title.
    if (indexPath.section == 0)
        return indexPath.row >= 0 && indexPath.row < int(std::size(d::kRecordTitles))
            ? QString::fromUtf8(d::kRecordTitles[indexPath.row])
            : QString();
    if (indexPath.section == 1)
        return indexPath.row == 0 ? QStringLiteral("预览诊所详情") : QStringLiteral("分享");
    return QString::fromUtf8(ReviewDetailsViC::kTitle);
}

QString ClinicPreviewViewController::rowValue(const platform::IndexPath& indexPath) const
{
    namespace d = clinic_preview_detail;
    const ClinicModel clinic = recordCopy();
    // The preview row has no value; the share row has one only while sharing is refused.
    if (indexPath.section == 1)
        return indexPath.row == 0 || maySharePublish(clinic.publish) ? QString()
                                                                     : QString::fromUtf8(kShareRowRefusedText);
    if (indexPath.section == 2) {
        const std::optional<AuditLook> look = auditLook(clinic.publish);
        return look ? look->text : QString();
    }
    switch (indexPath.row) {
    case d::TypeRow:
        return ClinicType::text(clinic.type);
    case d::NameRow:
        return clinic.name;
    case d::ProjectRow:
        return d::setOrUnset(!clinic.project.isEmpty());
    case d::IdentityRow:
        // Just 1 and 0 have a text. A record with 2, for example, shows an empty value, neither
        // set nor unset.
        return clinic.idcardverified == 1 ? d::setOrUnset(true)
            : clinic.idcardverified == 0  ? d::setOrUnset(false)
                                          : QString();
    case d::ManagersRow:
        return QString::number(clinic.admin_count);
    case d::PhoneRow:
        // The phone and the address show their own text, whereas the subjects and the introduction
        // only say whether they are filled in.
        return d::textOrUnset(clinic.phone);
    case d::IntroRow:
        return d::setOrUnset(!clinic.descriptions.isEmpty());
    case d::AddressRow:
        return d::textOrUnset(clinic.address);
    default:
        return QString();
    }
}

int ClinicPreviewViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return clinic_preview_detail::kSections;
}

int ClinicPreviewViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    // The first section's count comes from the title array, so it follows when a title is added.
    return section == 0 ? int(std::size(clinic_preview_detail::kRecordTitles)) : section == 1 ? 2 : 1;
}

platform::TableViewCell* ClinicPreviewViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<ClinicPreViewTableViewCell>(QString::fromLatin1(kCellIdentifier), indexPath);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->titleL()->setText(rowTitle(indexPath));
    cell->titleL()->setFont(AppStyle::systemFont(17));
    // QLabel guesses the format by default, and a clinic name or address containing tags would be
    // drawn as rich text.
    cell->stateLab()->setTextFormat(Qt::PlainText);
    cell->stateLab()->setText(rowValue(indexPath));
    // The name row opens nothing, so it alone goes without the arrow.
    const bool arrow = !(indexPath.section == 0 && indexPath.row == clinic_preview_detail::NameRow);
    cell->setAccessoryType(arrow ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                                 : platform::TableViewCell::AccessoryType::None);
    // A reused cell keeps the colours of its last row.
    setTextColor(cell->titleL(), indexPath.section > 0 ? AppStyle::kGreen : Palette::kBlack);
    const std::optional<AuditLook> look = auditLook(recordCopy().publish);
    setTextColor(
        cell->stateLab(), indexPath.section == 2 && look ? look->color : ClinicPreViewTableViewCell::kValueColor);
    return cell;
}

int ClinicPreviewViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int ClinicPreviewViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    // The grouped table's smallest header: nothing shows above the first section.
    return section == 0 ? 0 : 5;
}

int ClinicPreviewViewController::heightForFooterInSection(platform::TableView*, int section)
{
    // The last section needs room for the note; the others get a gap of 5.
    return section == clinic_preview_detail::kSections - 1 ? kFooterHeight : 5;
}

// Must give a view for exactly the section to which heightForFooterInSection() grants the full
// height.
QWidget* ClinicPreviewViewController::viewForFooterInSection(platform::TableView* tableView, int section)
{
    namespace d = clinic_preview_detail;
    if (section != d::kSections - 1)
        return nullptr;
    auto* footer = new QWidget;
    footer->resize(tableView->width(), kFooterHeight);
    QLabel* note = plainLabel(footer, QString::fromUtf8(kFooterNote), ClinicStyle::kNote,
        QRect(10, 10, platform::MainScreen::main().width() - 20, 40));
    note->setObjectName(QStringLiteral("footerNote"));
    return footer;
}

// Takes over the screen passed in: the navigation controller receives it, or it is deleted when
// there is none. Null is accepted because an installed managers page maker may return it.
void ClinicPreviewViewController::pushScreen(platform::ViewController* screen, bool hideTabBar)
{
    if (!screen)
        return;
    if (hideTabBar)
        screen->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void ClinicPreviewViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Comes before the null test so that a row does not stay highlighted when there is no clinic
    // to open.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!m_clinicModel)
        return;
    if (indexPath.section == 0) {
        selectRecordRow(indexPath.row);
    } else if (indexPath.section == 1) {
        if (indexPath.row == 0)
            previewBtnClick();
        else
            shareClick();
    } else {
        auto* review = new ReviewDetailsViC;
        review->setClinicModel(std::make_shared<ClinicModel>(*m_clinicModel));
        review->setIsFlags(QString::fromLatin1(ReviewDetailsViC::kClinicKind));
        // The audit screen's flag is derived from the state at the moment of the tap; the screen
        // works on a copy, so a later reload here does not change it.
        review->setFlag(PublishState::auditFlag(m_clinicModel->publish));
        pushScreen(review);
    }
}

// Dereferences m_clinicModel without a test; didSelectRowAtIndexPath() has already returned when
// there is none.
void ClinicPreviewViewController::selectRecordRow(int row)
{
    namespace d = clinic_preview_detail;
    // Every editor works on a copy: the page takes the saved record from "changedClinicInfo", so a
    // failed save never shows here as if it had been kept.
    switch (row) {
    case d::TypeRow: {
        auto* type = new ClinicTypeVC;
        type->setClinicModel(*m_clinicModel);
        pushScreen(type);
        break;
    }
    case d::ProjectRow: {
        auto* items = new TreatItemViewController;
        items->setClinicModel(std::make_shared<ClinicModel>(*m_clinicModel));
        // Asks for the tab bar to be hidden, which the other rows leave to the default.
        pushScreen(items, true);
        break;
    }
    case d::IdentityRow: {
        auto* identity = new ClinicIdentityViewController;
        // Handed over separately from the record. It is not the field behind this row's value,
        // which comes from idcardverified.
        identity->setAdminverified(m_clinicModel->adminverified);
        identity->setClinicModel(*m_clinicModel);
        pushScreen(identity);
        break;
    }
    case d::ManagersRow:
        // This page gets the shared record itself. ClinicManagerVC takes such a pointer and reads
        // the id from it; the count in this row is renewed by the invite and delete notifications.
        // Without a maker the tap does nothing.
        if (const ManagersPageMaker& maker = d::managersMaker())
            pushScreen(maker(m_clinicModel));
        break;
    case d::PhoneRow: {
        // The one record row tested here against the audit state. The message is already on screen
        // when this returns.
        if (refusedByAudit(false))
            return;
        auto* phone = new ChangeName_telViewController;
        phone->setCellState(ChangeName_telViewController::kPhone);
        phone->setContentStr(m_clinicModel->phone);
        phone->setClinicModel(*m_clinicModel);
        pushScreen(phone);
        break;
    }
    case d::IntroRow: {
        auto* intro = new ClinicIntroViewController;
        // The text is passed beside the record so that the editor opens with the present
        // introduction.
        intro->setContent(m_clinicModel->descriptions);
        intro->setClinicModel(std::make_shared<ClinicModel>(*m_clinicModel));
        pushScreen(intro);
        break;
    }
    case d::AddressRow: {
        auto* map = new QRVMapViewController;
        // The map receives the whole record as a copy, so moving the clinic there leaves this
        // page's address alone until a saved record comes back.
        map->setClinicModel(std::make_shared<ClinicModel>(*m_clinicModel));
        pushScreen(map);
        break;
    }
    default:
        // The name is set when the clinic is created and is not edited here.
        break;
    }
}
