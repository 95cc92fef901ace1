/*
 * Shows a referral as a table of one-row sections, either to be confirmed and submitted or read
 * back from a loaded order. Almost everything hangs on rowOf, which turns a section number into a
 * kind of row; cell identifiers, heights, contents and taps then go by that kind. Data reaches the
 * screen from the setters or through loadOrder, and onRequestFinished stores it before reloading
 * the table. Ticking the terms sets m_isEnabled, which opens the submit row; submit then posts the
 * referral, and success closes back to the root screen. The setters must run before the view
 * loads, because viewDidLoad decides from them whether to fetch.
 */
#include "Controllers/Orders/Referral/ReferralOrderVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/AppointmentCell.h"
#include "Controllers/Orders/Referral/MarkCell.h"
#include "Controllers/Orders/Referral/ReferralParts.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/FansCell.h"
#include "Controllers/Utils/Cells/LRCell.h"
#include "Controllers/Utils/Cells/OneLabelCell.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/Time.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PhotoBrowser.h"
#include "Session/AccountTool.h"

using platform::Services;

namespace {

constexpr int kReferralGap = 10;
// Height of the rows that hold one fixed line: the income note, the terms and the submit row.
constexpr int kReferralRowHeight = 44;

// The framed note of a row without its data.
class PlaceholderCell final : public platform::TableViewCell {
public:
    // The text is given once, here, and fill leaves this cell's contents alone. The identifier
    // must be the one identifierOf gives for the row, since the table looks cells up by it.
    PlaceholderCell(const QString& identifier, const QString& text, bool wrap)
        : platform::TableViewCell(Style::Default, identifier)
    {
        ReferralParts::placeholderLabel(contentView(), text, 17, wrap);
        setSelectionStyle(SelectionStyle::None);
    }
};

} // namespace

ReferralOrderVC::ReferralOrderVC(QWidget* parent)
    : BaseViewController(parent)
{
}

ReferralOrderVC::~ReferralOrderVC() = default;

// Reads the type, the doctor and the hosting value, so setting them later does not change whether
// the order is fetched.
void ReferralOrderVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    backBtn();
    if (isExisting())
        hideTabbar();
    setCustomLabP(QStringLiteral("转诊订单"));
    setSubViewExternNone();
    const int w = ReferralParts::screenWidth();
    m_baseTable = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_baseTable->setGeometry(0, 0, w, platform::MainScreen::main().height() - 64);
    m_baseTable->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_baseTable->setBackgroundColor(ReferralParts::kBackground);
    // Every kind is registered up front, whichever type is shown, so that cellForRowAtIndexPath
    // finds a factory for any identifier rowOf can lead to. The lambda copies `row`; a reference
    // would dangle after the loop.
    for (Row row : { Row::Empty, Row::Member, Row::Doctor, Row::NoDoctor, Row::Attendee, Row::NoAttendee, Row::Symptoms,
             Row::IncomeNote, Row::Terms, Row::Submit })
        m_baseTable->registerCell(identifierOf(row), [this, row] { return makeCell(row, nullptr); });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    // With neither a doctor nor a hosting value there is nothing to show yet: the table stays
    // hidden until onRequestFinished has an order, and the refresh header runs loadOrder. In the
    // other cases m_header stays null.
    if (!m_doctorMod && !isDelegated()) {
        m_baseTable->hide();
        m_header = new platform::RefreshHeader(m_baseTable, [this] { loadOrder(); });
        m_header->beginRefreshing();
    }
}

void ReferralOrderVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The doctor's introduction opens collapsed the next time.
    IntroductionCell::removeExpandedMarks();
}

// The reply comes back to onRequestFinished under the same tag, with the record class letting it
// be cast to OrderModel there.
void ReferralOrderVC::loadOrder()
{
    post(kOrderDetailList, endpoint::referral::details, RecordClass::of<OrderModel>(),
        valueKeys(AccountTool::token(), "access_token", m_orderID, "order_id"));
}

// Posts the new referral once. The flag is raised before the request goes out and lowered only by
// a reply other than 200, so taps stay ignored after a success too, during the delay before the
// screen closes.
void ReferralOrderVC::submit()
{
    if (m_submitting)
        return;
    m_submitting = true;
    // Delegation wins over a chosen doctor. With a hosting value the target is "0" even if
    // m_doctorMod is set; without one, a doctor with id 42 gives 42 and no doctor gives 0.
    const QVariant target
        = isDelegated() ? QVariant(QStringLiteral("0")) : QVariant(m_doctorMod ? qint64(m_doctorMod->id) : qint64(0));
    post(kCreateZZ, endpoint::referral::create, nullptr,
        valueKeys(AccountTool::token(), "access_token", m_docSevListModel.id, "doctor_service_id",
            m_userInfoMod ? std::optional<QString>(m_userInfoMod->idnumber) : std::nullopt, "member_id", target,
            "target_doctor_id"));
}

// Handles both requests by tag. The members are updated first and the table reloaded last, because
// the row kinds, heights and notice are all worked out from those members during the reload.
void ReferralOrderVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kOrderDetailList)) {
        const auto order = record_cast<OrderModel>(response);
        if (status == 200 && order) {
            // The whole order feeds the rows, while the user and doctor are also copied out for
            // existingNotice. Each copy is made only if that part is present, so an incomplete
            // reply does not wipe a value already held.
            m_orderMod = *order;
            if (order->user.isPresent())
                m_userInfoMod = order->user;
            // This is the order line's own doctor, named in the notice. The doctor shown in the
            // introduction row is the one inside the line's referral, read by introducedDoctor.
            if (const Order_item* line = order->firstItem(); line && line->doctor.isPresent())
                m_doctorMod = line->doctor;
            if (m_baseTable)
                m_baseTable->show();
        }
    } else if (tag == QLatin1String(kCreateZZ)) {
        if (status != 200) {
            // Lowered so that the user can try again after a failure.
            m_submitting = false;
            showMbHudWithInfo(msg && !msg->isEmpty() ? *msg : QString::fromUtf8(kFailureText));
        } else {
            Services::statusHud().showSuccess(QString::fromUtf8(kSuccessText));
            // Popping waits kCloseDelayMs, one second, so the success message can be read. The
            // navigation controller is looked up when the delay ends, not now; if there is none by
            // then, nothing is popped.
            const platform::Retained<ReferralOrderVC> self(this);
            platform::after(kCloseDelayMs, this, [self] {
                if (self && self->navigationController())
                    self->navigationController()->popToRootViewController(true);
            });
        }
    } else {
        // A reply under another tag changes nothing here, so the reload below is skipped.
        return;
    }
    if (m_baseTable)
        m_baseTable->reloadData();
    // Ended on failure as well as success, or the header would go on spinning. It is null when
    // viewDidLoad did not need to fetch.
    if (m_header)
        m_header->endRefreshing();
}

// Null until an order is loaded, or when firstItem finds no line, so callers must test it. The
// pointer comes from m_orderMod: use it at once and do not keep it past the next load, which
// replaces that order.
const Order_item* ReferralOrderVC::firstLine() const
{
    return m_orderMod ? m_orderMod->firstItem() : nullptr;
}

// An existing order shows only the user it carries, even if setUserInfoMod was called; a new
// referral shows the one handed in. Without a value heightForRowAtIndexPath gives the row no
// height and fill leaves the cell as it is.
std::optional<UserInfoModel> ReferralOrderVC::member() const
{
    if (isExisting())
        return m_orderMod && m_orderMod->user.isPresent() ? std::optional<UserInfoModel>(m_orderMod->user)
                                                          : std::nullopt;
    return m_userInfoMod;
}

std::optional<DoctorInfoModel> ReferralOrderVC::introducedDoctor() const
{
    if (!isExisting())
        return m_doctorMod;
    const Order_item* line = firstLine();
    return line && line->referral.doctor.isPresent() ? std::optional<DoctorInfoModel>(line->referral.doctor)
                                                     : std::nullopt;
}

// Before the order arrives the patient's name is empty and the platform wording is used.
QString ReferralOrderVC::existingNotice() const
{
    const QString patient = m_userInfoMod ? m_userInfoMod->realname : QString();
    // Both names go into one arg call, which replaces the places in a single pass. With chained
    // calls, a patient's name containing "%2" would be taken for the doctor's place.
    if (m_doctorMod)
        return QStringLiteral("您已将%1的转诊申请提交给%2医生，您可以点击查看转诊进程。")
            .arg(patient, m_doctorMod->realname);
    return QStringLiteral("您已将%1的转诊申请提交给ziz平台，您可以点击查看转诊进程。").arg(patient);
}

// The one map from section to row kind. Its cases must agree with the section count and with the
// header and footer methods, which use the same numbers directly: 0 to 5 for a new referral, 0 to
// 4 for an existing order. Section 0 falls to Empty in both, as it exists only to carry the notice
// in its header.
ReferralOrderVC::Row ReferralOrderVC::rowOf(int section) const
{
    if (isNew()) {
        switch (section) {
        case 1:
            return Row::Member;
        case 2:
            // The kind follows the data, so a doctor arriving with a reply turns the placeholder
            // into the introduction on the next reload.
            return m_doctorMod ? Row::Doctor : Row::NoDoctor;
        case 3:
            return Row::IncomeNote;
        case 4:
            return Row::Terms;
        case 5:
            return Row::Submit;
        default:
            return Row::Empty;
        }
    }
    const Order_item* line = firstLine();
    switch (section) {
    case 1:
        return Row::Member;
    case 2:
        return line && line->referral.patient.isPresent() ? Row::Attendee : Row::NoAttendee;
    case 3:
        return Row::Symptoms;
    case 4:
        return introducedDoctor() ? Row::Doctor : Row::NoDoctor;
    default:
        return Row::Empty;
    }
}

// Gives each kind its own string, used both to register and dequeue cells and as the key of
// m_templates. Two kinds sharing one would be handed each other's cells.
QString ReferralOrderVC::identifierOf(Row row)
{
    switch (row) {
    case Row::Member:
        return QString::fromLatin1(FansCell::kReuseIdentifier);
    case Row::Doctor:
        return QString::fromLatin1(IntroductionCell::kReuseIdentifier);
    case Row::NoDoctor:
        return QStringLiteral("NoDoctorCell");
    case Row::Attendee:
        return QString::fromLatin1(AppointmentCell::kReuseIdentifier);
    case Row::NoAttendee:
        return QStringLiteral("NoAttendeeCell");
    case Row::Symptoms:
        return QString::fromLatin1(SymptomsCell::kReuseIdentifier);
    case Row::IncomeNote:
        return QString::fromLatin1(OneLabelCell::kReuseIdentifier);
    case Row::Terms:
        return QString::fromLatin1(MarkCell::kReuseIdentifier);
    case Row::Submit:
        return QString::fromLatin1(LRCell::kReuseIdentifier);
    case Row::Empty:
        break;
    }
    return QStringLiteral("EmptyCell");
}

// Builds a cell with the texts that never change; fill adds the data. The table's factories pass a
// null parent, while heightForRowAtIndexPath passes this screen so that Qt deletes its measuring
// cells.
platform::TableViewCell* ReferralOrderVC::makeCell(Row row, QWidget* parent)
{
    platform::TableViewCell* cell = nullptr;
    switch (row) {
    case Row::Member:
        cell = new FansCell(parent);
        break;
    case Row::Doctor:
        cell = new IntroductionCell(parent);
        break;
    case Row::NoDoctor:
        cell = new PlaceholderCell(identifierOf(row), QString::fromUtf8(kNoDoctorText), true);
        break;
    case Row::Attendee:
        cell = new AppointmentCell(parent);
        break;
    case Row::NoAttendee:
        cell = new PlaceholderCell(identifierOf(row), QString::fromUtf8(kNoAttendeeText), false);
        break;
    case Row::Symptoms:
        cell = new SymptomsCell(parent);
        break;
    case Row::IncomeNote: {
        auto* note = new OneLabelCell(parent);
        note->setTitle(QStringLiteral("收入说明"));
        note->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        cell = note;
        break;
    }
    case Row::Terms: {
        auto* terms = new MarkCell(parent);
        terms->titleLab->setText(QStringLiteral("转诊条款协议"));
        cell = terms;
        break;
    }
    case Row::Submit: {
        auto* submitRow = new LRCell(parent);
        submitRow->Llab->setText(QStringLiteral("确认转诊订单"));
        setTextColor(submitRow->Llab, Palette::kDark);
        submitRow->Rlab->setText(QStringLiteral("尚未提交"));
        setTextColor(submitRow->Rlab, Palette::kDeepRed);
        cell = submitRow;
        break;
    }
    case Row::Empty:
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifierOf(row));
        break;
    }
    // The placeholder and empty cells take no parent in their constructors, so they are given it
    // here.
    if (parent && cell->parentWidget() != parent)
        cell->setParent(parent);
    return cell;
}

// Puts the current data into a cell, either one about to be shown or a hidden one used for
// measuring. Both must pass through here, or a row's height would not match its contents. Cells
// are reused, so the selection style is set on every call.
void ReferralOrderVC::fill(platform::TableViewCell* cell, Row row)
{
    const bool selectable = isNew() && (row == Row::IncomeNote || row == Row::Terms || row == Row::Submit);
    cell->setSelectionStyle(
        selectable ? platform::TableViewCell::SelectionStyle::Default : platform::TableViewCell::SelectionStyle::None);
    const Order_item* line = firstLine();
    // The branch is picked by the cell's real class. Placeholder, empty, income note and submit
    // cells match none of them, as makeCell has already given them their text.
    if (auto* fans = qobject_cast<FansCell*>(cell)) {
        if (const std::optional<UserInfoModel> user = member())
            fans->fillDataWithInfo(*user);
    } else if (auto* intro = qobject_cast<IntroductionCell*>(cell)) {
        intro->setShowDelegate(this);
        intro->setFromReferral(QStringLiteral("fromReferral"));
        if (const std::optional<DoctorInfoModel> doctor = introducedDoctor())
            intro->fillDataWithModel(*doctor);
    } else if (auto* attendee = qobject_cast<AppointmentCell*>(cell)) {
        // Without an order line the cell is still called, with no value, and the symptoms below
        // get a default model, so that a reused cell is not left with old contents by being
        // skipped.
        attendee->fillDataWithInfo(line ? std::optional<PatientModel>(line->referral.patient) : std::nullopt);
    } else if (auto* symptoms = qobject_cast<SymptomsCell*>(cell)) {
        symptoms->setStDelegate(this);
        symptoms->fillDataWithsymptomsInfo(line ? line->referral.patient.symptom : SymptomModel());
    } else if (auto* terms = qobject_cast<MarkCell*>(cell)) {
        // The tick is kept in m_isEnabled, not in the cell, so it survives reloads and reuse.
        terms->setTicked(m_isEnabled);
        // The block is stored in the cell; the weak pointer makes it do nothing if the cell
        // outlives this screen.
        const QPointer<ReferralOrderVC> self(this);
        terms->setBlock([self](bool ticked) {
            if (!self)
                return;
            self->m_isEnabled = ticked;
            if (self->m_baseTable)
                self->m_baseTable->reloadData();
        });
    }
}

// These counts must cover the sections rowOf knows. An unknown type has no sections, so the row
// methods are not asked for anything.
int ReferralOrderVC::numberOfSectionsInTableView(platform::TableView*)
{
    if (isNew())
        return 6;
    return isExisting() ? 5 : 0;
}

int ReferralOrderVC::numberOfRowsInSection(platform::TableView*, int)
{
    return 1;
}

platform::TableViewCell* ReferralOrderVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const Row row = rowOf(indexPath.section);
    platform::TableViewCell* cell = tableView->dequeueReusableCell(identifierOf(row), indexPath);
    fill(cell, row);
    return cell;
}

// Fixed kinds return a constant. The others are measured: a hidden cell of the same kind is filled
// with the row's data and its height read, so fill must come before height().
int ReferralOrderVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    const Row row = rowOf(indexPath.section);
    switch (row) {
    case Row::Empty:
        return 0;
    case Row::NoDoctor:
    case Row::NoAttendee:
        return kPlaceholderRowHeight;
    case Row::IncomeNote:
    case Row::Terms:
    case Row::Submit:
        return kReferralRowHeight;
    case Row::Member:
        if (!member())
            return 0;
        break;
    default:
        break;
    }
    // The lookup inserts a null entry the first time, and the reference lets the new cell be
    // stored in it. makeCell must not touch m_templates, since an insertion could move the entry
    // and leave the reference dangling.
    platform::TableViewCell*& cell = m_templates[identifierOf(row)];
    if (!cell) {
        cell = makeCell(row, this);
        cell->hide();
    }
    fill(cell, row);
    return cell->height();
}

// The notice is measured from the same text viewForHeaderInSection draws, so change both together.
// From section 3 on, a new referral has no titles and its header is only a gap of 10.
int ReferralOrderVC::heightForHeaderInSection(platform::TableView*, int section)
{
    if (section == 0)
        return ReferralParts::noticeHeaderHeight(isNew() ? QString::fromUtf8(kNewNotice) : existingNotice());
    if (isNew() && section >= 3)
        return kReferralGap;
    return ReferralParts::kTitleHeaderHeight;
}

// A new referral needs a footer gap only after section 1: section 2 is followed by the header gap
// of section 3. An existing order has a gap after sections 1 to 3 and none after the last.
int ReferralOrderVC::heightForFooterInSection(platform::TableView*, int section)
{
    if (isNew())
        return section == 1 ? kReferralGap : 0;
    return section >= 1 && section <= 3 ? kReferralGap : 0;
}

QWidget* ReferralOrderVC::viewForHeaderInSection(platform::TableView*, int section)
{
    if (section == 0)
        return ReferralParts::noticeHeader(isNew() ? QString::fromUtf8(kNewNotice) : existingNotice());
    if (isNew()) {
        if (section == 1)
            return ReferralParts::titleHeader(QStringLiteral("会员信息"), false);
        if (section == 2)
            return ReferralParts::titleHeader(QStringLiteral("医生简介"), true);
        return nullptr;
    }
    // The empty first entry lets the section number serve as the index, so section 2 reads
    // titles[2]. The range check below keeps other numbers out of the array.
    static const char* const titles[] = { "", "会员信息", "赴约者信息", "赴约者症状描述", "医生简介" };
    if (section < 1 || section > 4)
        return nullptr;
    // The first titled section goes without the grey top line; those after it have one.
    return ReferralParts::titleHeader(QString::fromUtf8(titles[section]), section > 1);
}

// Until the terms are ticked, the submit row does not react to a press. didSelectRowAtIndexPath
// makes the same test itself.
bool ReferralOrderVC::shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    return rowOf(indexPath.section) != Row::Submit || m_isEnabled;
}

void ReferralOrderVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // An existing order is read-only, so a tap on its rows does nothing.
    if (!isNew())
        return;
    const Row row = rowOf(indexPath.section);
    if (row == Row::Submit && !m_isEnabled)
        return;
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (row == Row::IncomeNote)
        openHelp(QStringLiteral("收入明细"), endpoint::help::referralIncome);
    else if (row == Row::Terms)
        openHelp(QStringLiteral("条款协议"), endpoint::help::referralStatement);
    else if (row == Row::Submit)
        submit();
}

// The page has no parent when created. If there is no navigation controller to take it, it is
// deleted here so that it does not leak.
void ReferralOrderVC::openHelp(const QString& title, const QString& path)
{
    auto* web = new WebViewController;
    web->setWebTitle(title);
    web->setWebUrlString(quordoctorApi::getServerApi(path));
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(web, true);
    else
        web->deleteLater();
}

// A reload asks for every height again, so a row whose contents have grown or shrunk is measured
// anew.
void ReferralOrderVC::postWithNotification()
{
    if (m_baseTable)
        m_baseTable->reloadData();
}

void ReferralOrderVC::postWithSymptomsCell(SymptomsCell*, int selectedIndex, const QStringList& imageArray)
{
    pushPreviewWithIndex(selectedIndex, imageArray);
}

// The browser is fetched only after the images are handed over, then moved to the tapped one. It
// may be null, in which case there is no page to set.
void ReferralOrderVC::pushPreviewWithIndex(int index, const QStringList& imageUrls)
{
    MessageReadManager& manager = MessageReadManager::defaultManager();
    manager.showBrowserWithImages(MessageReadManager::itemsOf(imageUrls));
    if (platform::PhotoBrowser* browser = manager.photoBrowser())
        browser->setCurrentPhotoIndex(index);
}
