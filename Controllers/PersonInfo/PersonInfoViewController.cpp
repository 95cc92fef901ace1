/*
 * Shows one table page in two shapes: a doctor's record with its audit state, editors, preview and
 * sharing, or a manager's own name and mobile number. viewDidLoad settles the shape once, and the
 * table methods then branch on it. The doctor's record is a shared object which the opener sets
 * and which a server answer or a notification can replace; row texts are computed from it on each
 * reload. A tap on a doctor row goes through selectDoctorRow, where the record's publish state
 * decides whether an editor opens.
 */
#include "Controllers/PersonInfo/PersonInfoViewController.h"

#include "Controllers/Audit/ReviewDetailsViC.h"
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Map/QRVCustomAnnotationView.h"
#include "Controllers/Map/QRVMapViewController.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/PersonInfo/QRVQualificationsVc.h"
#include "Controllers/PersonInfo/Style.h"
#include "Controllers/Profile/ChangeInfoViewController.h"
#include "Controllers/Profile/HeadPortraitController.h"
#include "Controllers/Profile/IntroduceVC.h"
#include "Controllers/Profile/ProjectVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Session/AccountTool.h"

#include <QJsonObject>

namespace person_info_detail {

// The last section, index 2, is the audit row. Both footer methods compare with this count minus
// one, so the note stays below the last section.
constexpr int kDoctorSections = 3;
constexpr int kFooterHeight = 100;
constexpr int kManagerValueWidth = 200;
constexpr int kManagerValueRightGap = 30;
constexpr int kLowerHudFontSize = 16;
// The center matches these names as text, so they have to equal the names under which other
// screens post.
constexpr auto kChangedClinicInfo = "changedClinicInfo";
constexpr auto kChangeAvatar = "changeAvatar";
constexpr auto kChangeDocInfo = "changeDocInfo";

// The position of a title is its row number in section 0. rowValue and selectDoctorRow use the
// same numbers, so moving a title means changing both of them too. A row outside 0 to 7 gives a
// null string.
QString doctorTitle(int row)
{
    static const char* const titles[]
        = { "姓名", "手机号码", "职称", "所在医疗机构", "诊疗科目", "资质认证", "医生简介", "医生地址" };
    return row >= 0 && row < 8 ? QString::fromUtf8(titles[row]) : QString();
}

} // namespace person_info_detail

// Turns a publish state into the text, the colour and the number given to the submission screen.
// Both the audit row and the tap on it use this method, so what is shown and what is handed on
// come from one table.
PersonInfoViewController::AuditLook PersonInfoViewController::auditLook(qint64 publish)
{
    namespace d = person_info_detail;
    switch (publish) {
    case 0:
        return { QStringLiteral("尚未提交审核"), AppStyle::kSystemRed, 0 };
    case 5:
        return { QStringLiteral("审核中"), Palette::kAccentOrange, 5 };
    case 10:
        return { QStringLiteral("审核不通过"), AppStyle::kSystemRed, 10 };
    case 15:
        return { QStringLiteral("审核通过"), AppStyle::kGreen, 15 };
    case 18:
        return { QStringLiteral("申请修改资料"), Palette::kAccentOrange, 18 };
    // A state not listed above counts as a change under review and is handed on as 20: a publish
    // of 20 stays 20, and an unlisted 25 also becomes 20.
    default:
        return { QStringLiteral("申请修改资料审核中"), Palette::kAccentOrange, kChangeInReview };
    }
}

// With nullIsUnset the literal word "null" counts as empty: "null" gives "未设置" when it is true and
// stays "null" when it is false. rowValue passes false for names and mobile numbers, so these are
// shown as they came.
QString PersonInfoViewController::shownText(const QString& value, bool nullIsUnset)
{
    if (value.isEmpty() || (nullIsUnset && value == QLatin1String("null")))
        return QString::fromUtf8(kUnsetText);
    return value;
}

PersonInfoViewController::PersonInfoViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

// The callbacks registered in observe capture this, so they are taken out of the center before the
// page goes away.
PersonInfoViewController::~PersonInfoViewController()
{
    platform::Services::notifications().removeObserver(this);
}

// The identify number and the records have to be set before this runs, because the shape of the
// page and the header picture are taken from them here.
void PersonInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    backBtn();
    hideTabbar();
    // A signed-in doctor gets the doctor table whatever the identify number is; anyone else gets
    // it only with kManagerIdentify. Setting the number later no longer changes the table's shape.
    m_doctorView = m_docMaIdentify == kManagerIdentify || AccountTool::personType() == QLatin1String("doctor");
    const int h = platform::MainScreen::main().height();
    if (m_doctorView) {
        setCustomLabP(QString::fromUtf8(kDoctorTitle));
        buildTable(h - 64);
        // The picture's address is read once, here; without a record it is empty and only the
        // placeholder name is passed on. A later picture is put in by avatarChanged.
        m_tableView->setTableHeaderView(
            makeHeader(m_docInfoModel ? m_docInfoModel->avatar : QString(), QStringLiteral("docAddDefault")));
    } else {
        setCustomLabP(QString::fromUtf8(kManagerTitle));
        buildTable(h);
        m_tableView->setTableHeaderView(
            makeHeader(m_mangerInfoModel ? m_mangerInfoModel->avatar : QString(), QStringLiteral("admAddDefault")));
    }
}

// m_doctorView has to be settled before this call, since the table gets its sections, rows and
// cells from this page and those methods branch on it.
void PersonInfoViewController::buildTable(int height)
{
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, platform::MainScreen::main().width(), height);
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

// The header is created without a parent and passes to the table through setTableHeaderView. The
// label is also kept in m_avatar so that avatarChanged can exchange the picture without rebuilding
// the header.
QWidget* PersonInfoViewController::makeHeader(const QString& address, const QString& placeholder)
{
    const int w = platform::MainScreen::main().width();
    auto* header = new QWidget;
    header->resize(w, kHeaderHeight);
    // The avatar of the header: a round picture that runs the page's avatar action when tapped.
    auto* avatar = new QLabel(header);
    platform::onTap(avatar, this, [this] { avatarTapped(); });
    // Centres the square: at a width of 400 the left edge is (400 - 100) / 2 = 150. With 20 above
    // and 100 for the picture, 10 of the header's 130 remain below.
    avatar->setGeometry((w - kAvatarSide) / 2, 20, kAvatarSide, kAvatarSide);
    avatar->setScaledContents(true);
    avatar->setAccessibleName(QStringLiteral("头像"));
    avatar->setCursor(Qt::PointingHandCursor);
    // The circle is cut from the label's current rect, so this has to follow setGeometry; earlier
    // it would clip to the size the label had before.
    avatar->setMask(QRegion(avatar->rect(), QRegion::Ellipse));
    RemoteImage::setImage(avatar, address, placeholder);
    m_avatar = avatar;
    return header;
}

// Runs at every appearance, so coming back from an editor fetches the record again, while observe
// registers only the first time.
void PersonInfoViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    observe();
    // The request needs the id of a known doctor. The manager's page sends nothing, as its two
    // rows come from the record its opener set.
    if (m_doctorView && m_docInfoModel)
        post(kDoctorTag, endpoint::doctor::infoForId, RecordClass::of<DoctorInfoModel>(),
            valueKeys(AccountTool::token(), "access_token", qint64(m_docInfoModel->id), "id"));
}

void PersonInfoViewController::observe()
{
    namespace d = person_info_detail;
    // Without this flag each return to the page would register the callbacks once more.
    if (m_observing)
        return;
    m_observing = true;
    platform::NotificationCenter& center = platform::Services::notifications();
    center.addObserver(d::kChangedClinicInfo, this, [this](const platform::Notification& n) {
        // Clinic editors post the same name with a clinic record.
        if (auto doctor = record_cast<DoctorInfoModel>(n.object.value<BaseInfoPtr>())) {
            m_docInfoModel = doctor;
            if (m_tableView)
                m_tableView->reloadData();
        }
    });
    center.addObserver(d::kChangeAvatar, this, [this](const platform::Notification& n) { avatarChanged(n.userInfo); });
    // Expects the server's answer as JSON with the new state inside "data", for example a publish
    // of 20, and updates just that field of the record.
    center.addObserver(d::kChangeDocInfo, this, [this](const platform::Notification& n) {
        const QJsonObject answer = n.object.toJsonObject();
        const QJsonValue publish = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("publish"));
        // A missing field has to be caught here: converted, it would become 0 and the page would
        // claim that nothing had been submitted.
        if (!m_docInfoModel || publish.isUndefined())
            return;
        // The state may come as the number 20 or the text "20". toInteger gives 0 for a JSON
        // string, so text is parsed separately; text that is no number still ends up as 0.
        m_docInfoModel->publish = publish.isString() ? publish.toString().toLongLong() : publish.toInteger();
        if (m_tableView)
            m_tableView->reloadData();
    });
}

// The type is one of the three words avatarTapped gives the portrait screen. "doctor" and
// "manager" also update the stored session account, whereas "manager-doctor" changes just the
// page's record, because the doctor shown is not the one signed in.
void PersonInfoViewController::avatarChanged(const QVariantMap& info)
{
    const QString imageUrl = info.value(QStringLiteral("imageUrl")).toString();
    const QString type = info.value(QStringLiteral("type")).toString();
    const bool doctor = type == QLatin1String("doctor");
    if ((doctor || type == QLatin1String("manager-doctor")) && m_docInfoModel) {
        m_docInfoModel->avatar = imageUrl;
        if (m_avatar)
            RemoteImage::setImage(m_avatar, imageUrl, QStringLiteral("docAddDefault"));
        if (doctor) {
            // Works on a copy, so the password filled in below goes to the session store and not
            // into the record that the page shows and hands on.
            DoctorInfoModel stored = *m_docInfoModel;
            // The page's record comes from "info-for-id", which need not carry the messaging password:
            // storing it empty would lose the one kept for the session.
            if (stored.easemobpassword.isEmpty())
                if (const std::shared_ptr<DoctorInfoModel> kept = AccountTool::doctorInfo())
                    stored.easemobpassword = kept->easemobpassword;
            AccountTool::storeDoctorInfo(stored);
        }
    } else if (type == QLatin1String("manager") && m_mangerInfoModel) {
        m_mangerInfoModel->avatar = imageUrl;
        if (m_avatar)
            RemoteImage::setImage(m_avatar, imageUrl, QStringLiteral("admAddDefault"));
        ManagerinfoModel stored = *m_mangerInfoModel;
        // Keeps the manager's messaging password in the same way as the doctor's above.
        if (stored.easemobpassword.isEmpty())
            if (const std::shared_ptr<ManagerinfoModel> kept = AccountTool::managerInfo())
                stored.easemobpassword = kept->easemobpassword;
        AccountTool::storeManagerInfo(stored);
    } else {
        // An unknown type, or a type whose record is not set, has changed nothing, so the reload
        // is skipped.
        return;
    }
    if (m_tableView)
        m_tableView->reloadData();
}

// Returns true after showing the message, and the caller then has to stop. Only state 15 refuses;
// 18 and 20 pass. Without a doctor record nothing is refused, which lets the manager's own page go
// on to its own check.
bool PersonInfoViewController::refusedWhenApproved()
{
    if (!m_docInfoModel || m_docInfoModel->publish != kApproved)
        return false;
    customLabHud(kApprovedText);
    return true;
}

void PersonInfoViewController::avatarTapped()
{
    if (refusedWhenApproved())
        return;
    // The manager's lock counts only when a manager record was set, and a change_avatar of 0 means
    // locked.
    if (m_mangerInfoModel && m_mangerInfoModel->change_avatar == 0) {
        showMbHudWithInfoDown(QString::fromUtf8(kAvatarLockedText));
        return;
    }
    auto* portrait = new HeadPortraitController;
    // The signed-in role is tested before the identify number, so a doctor gets "doctor" even when
    // kManagerIdentify is set. avatarChanged compares with these same words, so a new one has to
    // be added there too.
    if (AccountTool::personType() == QLatin1String("doctor")) {
        portrait->setType(QStringLiteral("doctor"));
        if (m_docInfoModel)
            portrait->setDocInfoModel(*m_docInfoModel);
    } else if (m_docMaIdentify == kManagerIdentify) {
        portrait->setType(QStringLiteral("manager-doctor"));
        if (m_docInfoModel)
            portrait->setDocInfoModel(*m_docInfoModel);
    } else {
        portrait->setType(QStringLiteral("manager"));
        if (m_mangerInfoModel)
            portrait->setMangerInfoModel(*m_mangerInfoModel);
    }
    pushScreen(portrait);
}

void PersonInfoViewController::showMbHudWithInfoDown(const QString& text)
{
    QWidget* window = platform::OverlayHost::window();
    // The page's own window stands in when there is no overlay window.
    auto* hud = new platform::ProgressHud(window ? window : this->window());
    hud->setMode(platform::ProgressHud::Mode::Text);
    hud->setLabelText(text);
    hud->setLabelFont(AppStyle::systemFont(person_info_detail::kLowerHudFontSize));
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    hud->setDimBackground(false);
    // On a screen 800 high the offset is 800 / 2 - 55 = 345.
    hud->setYOffset(platform::MainScreen::main().height() / 2 - 55);
    // No pointer to the hud is kept here, so it has to remove itself once the timed hide below has
    // run.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    hud->hide(true, kLowerHudMs);
}

// Puts the doctor's id behind the prefix and adds the clinic only when one is stored: id 7 with
// clinic 12 ends in "7?clinic_id=12", without a clinic in "7". With no record the id is 0.
QString PersonInfoViewController::previewUrl() const
{
    const QString base = quordoctorApi::getServerApi(endpoint::preview::doctorPrefix)
        + QString::number(m_docInfoModel ? m_docInfoModel->id : 0);
    // Read anew at every call, so the address follows the clinic chosen at that moment.
    const QString clinic = platform::Services::defaults().stringForKey(K_PreView_ClincID);
    return clinic.isEmpty() ? base : base + QStringLiteral("?clinic_id=") + clinic;
}

QString PersonInfoViewController::shareText() const
{
    return QString::fromUtf8(kShareText).arg(previewUrl());
}

// Unlike share, this does not look at the publish state, so the doctor's page can be viewed before
// it is approved.
void PersonInfoViewController::preview()
{
    auto* web = new WebViewController;
    web->setWebTitle(QStringLiteral("预览"));
    web->setFlag(QString::fromLatin1(WebViewController::kShareFlag));
    web->setDocInfoModel(m_docInfoModel);
    web->setWebUrlString(previewUrl());
    pushScreen(web);
}

void PersonInfoViewController::share()
{
    if (!m_docInfoModel)
        return;
    // States 15 and 20 may share; 18, for example, is refused. rowValue makes the same test for
    // the note on the share row, so the two have to change together.
    if (m_docInfoModel->publish != kApproved && m_docInfoModel->publish != kChangeInReview) {
        showMbHudWithInfo(kShareRefusedText);
        return;
    }
    // A second tap must not stack another sheet. The QPointer turns null when the sheet is
    // destroyed, so a closed sheet does not block the next one.
    if (m_sheet && m_sheet->isOpen())
        return;
    m_sheet = CustomActionSheet::showPageShare(this, window());
}

// The sheet reports the choice here. Text and address are built now and not when the sheet opened,
// and both use previewUrl, so they name the same page.
void PersonInfoViewController::choseAtIndex(int index)
{
    PageShare::send(index, shareText(), previewUrl(), PageShare::hudOn(this));
}

std::optional<GetIdentityImageModel> PersonInfoViewController::getIdentityImgInArrayWithType(qint64 type) const
{
    return GetIdentityImageModel::firstOfType(m_identityImageList, type);
}

void PersonInfoViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // A failed answer leaves the old record and its rows in place.
    if (tag != QLatin1String(kDoctorTag) || status != 200)
        return;
    if (auto doctor = record_cast<DoctorInfoModel>(response)) {
        // The page switches to the new object and does not write into the opener's one, which
        // keeps its old values.
        m_docInfoModel = doctor;
        if (m_tableView)
            m_tableView->reloadData();
    }
}

QString PersonInfoViewController::rowTitle(const platform::IndexPath& indexPath) const
{
    if (!m_doctorView)
        return indexPath.row == 0 ? QStringLiteral("姓名") : QStringLiteral("手机号码");
    if (indexPath.section == 0)
        return person_info_detail::doctorTitle(indexPath.row);
    if (indexPath.section == 1)
        return indexPath.row == 0 ? QStringLiteral("预览医生详情") : QStringLiteral("分享");
    return QString::fromUtf8(ReviewDetailsViC::kTitle);
}

QString PersonInfoViewController::rowValue(const platform::IndexPath& indexPath) const
{
    if (!m_doctorView) {
        const QString value = !m_mangerInfoModel ? QString()
            : indexPath.row == 0                 ? m_mangerInfoModel->realname
                                                 : m_mangerInfoModel->mobile;
        return shownText(value, false);
    }
    // Without a record a default one is used, so the rows can still be drawn.
    const DoctorInfoModel doctor = m_docInfoModel ? *m_docInfoModel : DoctorInfoModel();
    if (indexPath.section == 1) {
        // The preview row has no value, and the share row stays empty while sharing is allowed;
        // otherwise it says why share would refuse.
        if (indexPath.row == 0 || doctor.publish == kApproved || doctor.publish == kChangeInReview)
            return QString();
        return QString::fromUtf8(kShareRowRefusedText);
    }
    if (indexPath.section == 2)
        return auditLook(doctor.publish).text;
    switch (indexPath.row) {
    case 0:
        return shownText(doctor.realname, false);
    case 1:
        return shownText(doctor.mobile, false);
    case 2:
        return shownText(doctor.title, true);
    case 3:
        return shownText(doctor.hospital, true);
    case 4:
        return shownText(doctor.projectname, true);
    case 5:
        // Any verfy_status other than 0 reads as set.
        return QString::fromUtf8(doctor.verfy_status != 0 ? kSetText : kUnsetText);
    case 6: {
        // One filled text out of the three is enough for the introduction to count as set.
        const bool any = !doctor.descriptions.isEmpty() || !doctor.winning.isEmpty() || !doctor.superioritys.isEmpty();
        return QString::fromUtf8(any ? kSetText : kUnsetText);
    }
    default:
        return shownText(doctor.address, true);
    }
}

int PersonInfoViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return m_doctorView ? person_info_detail::kDoctorSections : 1;
}

int PersonInfoViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    if (!m_doctorView)
        return 2;
    // The counts 8, 2 and 1 have to agree with the titles, the values and the taps, which all go
    // by the same section and row numbers.
    return section == 0 ? 8 : section == 1 ? 2 : 1;
}

platform::TableViewCell* PersonInfoViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    namespace d = person_info_detail;
    const int w = tableView->width();
    if (!m_doctorView) {
        auto* cell = new platform::TableViewCell;
        cell->textLabel()->setText(rowTitle(indexPath));
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        // At a width of 400 the value starts at 400 - 30 - 200 = 170 and ends 30 before the right
        // edge.
        plainLabel(cell->contentView(), rowValue(indexPath), PersonInfoStyle::kRowValue,
            QRect(w - d::kManagerValueRightGap - d::kManagerValueWidth, 0, d::kManagerValueWidth, kRowHeight))
            ->setObjectName(QStringLiteral("valueLabel"));
        return cell;
    }
    auto* cell = new ClinicPreViewTableViewCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->titleL()->setText(rowTitle(indexPath));
    cell->titleL()->setFont(AppStyle::systemFont(17));
    // Names and addresses are shown letter for letter; left to itself, QLabel would render text
    // that looks like markup as formatted text.
    cell->stateLab()->setTextFormat(Qt::PlainText);
    cell->stateLab()->setText(rowValue(indexPath));
    // The mobile number is the one doctor row that opens nothing, so it has no arrow;
    // selectDoctorRow returns early for the same row.
    const bool arrow = !(indexPath.section == 0 && indexPath.row == 1);
    cell->setAccessoryType(arrow ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                                 : platform::TableViewCell::AccessoryType::None);
    if (indexPath.section > 0)
        setTextColor(cell->titleL(), AppStyle::kGreen);
    // The colour comes from the same auditLook entry as the text. A missing record counts as state
    // 0 in both places and so shows red.
    if (indexPath.section == 2)
        setTextColor(cell->stateLab(), auditLook(m_docInfoModel ? m_docInfoModel->publish : 0).color);
    return cell;
}

int PersonInfoViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int PersonInfoViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    return section == 0 ? 10 : 5;
}

int PersonInfoViewController::heightForFooterInSection(platform::TableView*, int section)
{
    // Only the section for which viewForFooterInSection builds the note gets the tall footer; the
    // two conditions have to match or the note would lack its room.
    return m_doctorView && section == person_info_detail::kDoctorSections - 1 ? person_info_detail::kFooterHeight : 5;
}

QWidget* PersonInfoViewController::viewForFooterInSection(platform::TableView* tableView, int section)
{
    namespace d = person_info_detail;
    if (!m_doctorView || section != d::kDoctorSections - 1)
        return nullptr;
    auto* footer = new QWidget;
    footer->resize(tableView->width(), d::kFooterHeight);
    QLabel* note = plainLabel(footer, QString::fromUtf8(kFooterNote), PersonInfoStyle::kFooterNote,
        QRect(10, 10, tableView->width() - 20, d::kFooterHeight - 10));
    note->setObjectName(QStringLiteral("footerNote"));
    return footer;
}

// Takes charge of the new screen, so callers must not use it afterwards. Without a navigation
// controller nobody would own it, hence the deferred deletion.
void PersonInfoViewController::pushScreen(platform::ViewController* screen)
{
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void PersonInfoViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // selectDoctorRow uses the record without testing it, so this check has to stay in front. Rows
    // of the manager's page are only deselected.
    if (m_doctorView && m_docInfoModel)
        selectDoctorRow(indexPath);
}

// The order of the tests decides what an approved doctor can still open: preview, sharing, the
// audit row and the qualifications come before refusedWhenApproved, and the remaining editors
// after it. Moving the refusal up would cut off the audit row, through which a change is
// requested.
void PersonInfoViewController::selectDoctorRow(const platform::IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        if (indexPath.row == 0)
            preview();
        else
            share();
        return;
    }
    if (indexPath.section == 2) {
        auto* review = new ReviewDetailsViC;
        review->setDocInfoModel(*m_docInfoModel);
        review->setIsFlags(QString::fromLatin1(ReviewDetailsViC::kDoctorKind));
        // Hands on the mapped state and not the raw one, so the screen gets one of the six values
        // auditLook knows.
        review->setFlag(auditLook(m_docInfoModel->publish).handedOn);
        pushScreen(review);
        return;
    }
    const int row = indexPath.row;
    if (row == 1)
        return;
    if (row == 5) {
        // Opens even in state 15, because the overview page refuses editing itself.
        auto* overview = new QRVQualificationsVc;
        overview->setDocInfoModel(m_docInfoModel);
        overview->setDocMaIdentify(m_docMaIdentify);
        pushScreen(overview);
        return;
    }
    if (refusedWhenApproved())
        return;
    if (row == 0 || row == 2 || row == 3) {
        // Three rows share one editor screen and differ in its heading, the number and the word
        // passed to it: row 3 gives "修改所属医院", 2 and "hospital".
        struct Editor {
            const char* title;
            int flag;
            const char* info;
        };
        static const Editor name { "修改姓名", 3, "name" };
        static const Editor title { "修改职称", 1, "title" };
        static const Editor hospital { "修改所属医院", 2, "hospital" };
        const Editor& editor = row == 0 ? name : row == 2 ? title : hospital;
        // Chosen by the same row tests as the editor above; if they differed, the screen would
        // start with another field's text.
        const QString content = row == 0 ? m_docInfoModel->realname
            : row == 2                   ? m_docInfoModel->title
                                         : m_docInfoModel->hospital;
        auto* change = new ChangeInfoViewController;
        change->setDocModel(*m_docInfoModel);
        change->setSenderTitle(QString::fromUtf8(editor.title));
        change->setFlag(editor.flag);
        change->setSenderContent(content);
        change->setSenderInfo(QString::fromLatin1(editor.info));
        pushScreen(change);
    } else if (row == 4) {
        auto* project = new ProjectVC;
        project->setDocModel(*m_docInfoModel);
        pushScreen(project);
    } else if (row == 6) {
        auto* intro = new IntroduceVC;
        intro->setDocInfoModel(m_docInfoModel);
        intro->setDocMaIdentify(m_docMaIdentify);
        pushScreen(intro);
    } else if (row == 7) {
        auto* map = new QRVMapViewController;
        map->setDoctorInfoModel(m_docInfoModel);
        pushScreen(map);
    }
}
