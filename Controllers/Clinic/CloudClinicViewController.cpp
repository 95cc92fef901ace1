/*
 * Shows a manager one clinic with its doctors, and lets them open its page, a doctor's page or the
 * screen for adding a doctor. reload() asks for the clinic; its answer rebuilds the header and
 * sends the doctors request, whose answer gives the table its rows and prompts. Beside this chain
 * managerPreClinicList() fetches the manager's clinics, from which chooseClinic() settles
 * m_deFaultClinModel, the clinic that reload() asks for. The answers meet in onRequestFinished(),
 * told apart by tag. The pages opened from here are made by makers held in QRVCloudClinicVc.
 */
#include "Controllers/Clinic/CloudClinicViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Clinic/ClinicManageTableViewCell.h"
#include "Controllers/Clinic/QRVCloudClinicVc.h"
#include "Controllers/Clinic/QRVPromptView.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Session/AccountTool.h"
#include "Session/KeyAchiveIDTool.h"

#include <QFontMetrics>
#include <QJsonArray>

namespace cloud_clinic_home {

// The height limit handed to the text measurement of the introduction, the one value in the header
// that wraps.
constexpr int kIntroMaxHeight = 100;

QWidget* line(QWidget* parent, const QRect& frame)
{
    auto* view = new QWidget(parent);
    view->setGeometry(frame);
    fillBackground(view, Palette::kHairline);
    return view;
}

// What is waiting in one clinic; redrawLeftButton() shows its dot when this is at least 1 for some
// clinic in the list.
int countsOf(const ClinicModel& c)
{
    return c.messagecount + c.ordercount + c.waitservicecount;
}

} // namespace cloud_clinic_home

CloudClinicViewController::CloudClinicViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QString::fromUtf8(QRVCloudClinicVc::kTitle));
}

CloudClinicViewController::~CloudClinicViewController()
{
    // The observers added in viewDidLoad() capture this, so they must be gone before the screen
    // is.
    platform::Services::notifications().removeObserver(this);
}

void CloudClinicViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto& center = platform::Services::notifications();
    // Either change can alter what the header or the rows show, so both fetch the clinic again,
    // and its answer fetches the doctors.
    for (const char* name : { "changeDocInfo", "changeClinic" })
        center.addObserver(name, this, [this](const platform::Notification&) { reload(); });
    center.addObserver(k_Notyfication_packup, this, [this](const platform::Notification& n) { packup(n.object); });
    center.addObserver(k_Notyfication_Back_To_OrderList, this,
        [this](const platform::Notification& n) { backToServer(n.object, n.userInfo); });
    fillBackground(this, AppStyle::kBackground);
    setSubViewExternNone();
    const QSize screen = platform::MainScreen::main().bounds();
    // The table gets no data source or delegate here; takeDoctors() sets them once the doctors'
    // answer is in.
    m_table = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_table->setGeometry(0, 0, screen.width(), screen.height() - QRVCloudClinicVc::kBarsHeight);
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_table->registerCell(
        QString::fromLatin1(ClinicManageTableViewCell::kReuseIdentifier), [] { return new ClinicManageTableViewCell; });
    setCustomLabP(QString::fromUtf8(QRVCloudClinicVc::kTitle));
    setNaviBarButtonItemImage(
        QString(), 0, 0, 80, 44, QString::fromUtf8(QRVCloudClinicVc::kAddDoctorTitle), [this] { addDoctor(); },
        QStringLiteral("right"), Palette::kWhite);
    m_header = new platform::RefreshHeader(m_table, [this] { reload(); });
    m_header->beginRefreshing();
}

void CloudClinicViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    // Asked on every appearance, so a change made on a screen pushed from here shows on the way
    // back.
    reload();
    managerPreClinicList();
    showTabbar();
}

QWidget* CloudClinicViewController::leftButton() const
{
    // navigationItem() is not const, while reading the button changes nothing here, hence the
    // cast.
    return const_cast<CloudClinicViewController*>(this)->navigationItem()->leftBarButtonItem();
}

// Asks for the chosen clinic, or without one for the id stored in the user defaults. With neither,
// id stays unset and the request names no clinic. The doctors are not asked for here: takeClinic()
// does so with the id of the clinic that came back.
void CloudClinicViewController::reload()
{
    std::optional<QString> id;
    if (m_deFaultClinModel) {
        id = QString::number(m_deFaultClinModel->id);
    } else {
        platform::UserDefaults& defaults = platform::Services::defaults();
        if (defaults.contains(SessionKeys::clinic_ID))
            id = defaults.stringForKey(SessionKeys::clinic_ID);
    }
    postWithNoHud(kClinicTag, endpoint::clinic::info, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token", id, "clinic_id"));
}

void CloudClinicViewController::managerPreClinicList()
{
    postWithNoHud(kClinicListTag, endpoint::manager::clinicList, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void CloudClinicViewController::sendDoctors(qint64 clinicId)
{
    // Remembers the latest clinic asked for. After a request for clinic 5 and then one for clinic
    // 8 this is 8, so an answer for 5 that comes in late is dropped below.
    m_askedDoctorsOf = clinicId;
    const platform::Retained<CloudClinicViewController> screen(this);
    // Sent through BaseRequest directly, so the callback can carry clinicId and compare it before
    // the answer reaches onRequestFinished().
    BaseRequest::shared().execute(endpoint::clinic::doctor::list,
        valueKeys(AccountTool::token(), "access_token", QString::number(clinicId), "clinic_id"),
        RecordClass::of<DoctorInfoModel>(),
        [screen, clinicId](const BaseInfoPtr& result, int status, const std::optional<QString>& msg,
            const std::optional<QJsonObject>& answer, const std::optional<RecordList>& list) {
            CloudClinicViewController* self = screen.get();
            // The doctors of a clinic no longer shown would appear under the other clinic's header.
            if (!self || clinicId != self->m_askedDoctorsOf)
                return;
            self->onRequestFinished(QString::fromLatin1(kDoctorTag), result, status, msg, answer, list);
        });
}

// Sorts the answers of the three requests by tag. Only a failed clinic request shows a message; a
// failed clinic list leaves the list and the choice as they were.
void CloudClinicViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kClinicTag)) {
        const auto clinic = record_cast<ClinicModel>(response);
        if (status == 200 && clinic) {
            takeClinic(*clinic, result);
        } else if (status != 200) {
            // The first text that is not empty wins: the answer's message, then the error
            // description in the response, then the fixed failure text.
            if (msg && !msg->isEmpty())
                showMbHudWithInfo(*msg);
            else if (response && response->error && !response->error->description.isEmpty())
                showMbHudWithInfo(response->error->description);
            else
                showMbHudWithInfo(QRVCloudClinicVc::kFailureText);
        }
    } else if (tag == QLatin1String(kDoctorTag)) {
        // Passed on whatever the status is: an answer without a list clears the rows and brings up
        // the prompt for no doctors.
        takeDoctors(dataList);
    } else if (tag == QLatin1String(kClinicListTag)) {
        if (status == 200 && dataList && !dataList->isEmpty())
            chooseClinic(*dataList);
    }
    // Reached for each tag and on failure too, so the rows and prompts are redrawn and the refresh
    // header stops after whichever answer comes first.
    if (m_table)
        m_table->reloadData();
    if (m_header)
        m_header->endRefreshing();
}

InsetsLabel* CloudClinicViewController::makePrompt(QWidget* parent, const char* text)
{
    auto* label = new InsetsLabel(QMarginsF(5, -2, 5, -2), parent);
    styleLabel(label, LabelStyle { .fontSize = 17, .color = QRVPromptView::kPromptOrange, .wordWrap = true });
    LayerBorder::apply(label, 1, QRVPromptView::kPromptOrange);
    label->setText(QString::fromUtf8(text));
    return label;
}

// Order matters here: the record and the project names have to be in place before buildHeader(),
// which reads both. The doctors are asked for last, with the id of the clinic just taken.
void CloudClinicViewController::takeClinic(const ClinicModel& clinic, const std::optional<QJsonObject>& answer)
{
    m_clinicInfoModel = std::make_shared<ClinicModel>(clinic);
    redrawLeftButton();
    m_nameArr.clear();
    // The project names are read from the raw answer at data.projects[].name. A missing step in
    // that path turns into an empty object or array, so m_nameArr stays empty and the header shows
    // the unset text.
    const QJsonArray projects = answer
        ? answer->value(QStringLiteral("data")).toObject().value(QStringLiteral("projects")).toArray()
        : QJsonArray();
    for (const QJsonValue& project : projects)
        m_nameArr << project.toObject().value(QStringLiteral("name")).toString();
    buildHeader();
    const int w = platform::MainScreen::main().width();
    // Made once and used again for later answers; only the prompt's frame changes. It is kept
    // hidden until the table asks for it in viewForHeaderInSection().
    if (!m_sectionHeader) {
        m_sectionHeader = new QWidget(this);
        m_sectionHeader->hide();
        m_clinicPrompt = makePrompt(m_sectionHeader, QRVPromptView::kClinicPrompt);
    }
    // The prompt lies in the section's header, 10 under the clinic's header.
    if (QRVPromptView::clinicNeedsPrompt(clinic.publish))
        m_clinicPrompt->setGeometry(10, 10, w - 20, kPromptHeight);
    else
        m_clinicPrompt->setGeometry(10, 10, 0, 0);
    // Sent for each clinic answer, so the rows are renewed together with the header.
    sendDoctors(clinic.id);
}

// Stores the doctors and decides which prompt stands under the rows. No list at all is kept apart
// from an empty one in m_clinicDocArr, though both show no rows and the same prompt.
void CloudClinicViewController::takeDoctors(const std::optional<RecordList>& rows)
{
    if (rows) {
        QList<DoctorInfoModel> doctors;
        for (const auto& row : records_cast<DoctorInfoModel>(*rows))
            doctors.push_back(*row);
        m_clinicDocArr = doctors;
    } else {
        m_clinicDocArr.reset();
    }
    // Set only now, so the table does not ask for rows before a doctors' answer has been handled.
    // Setting them again on later answers changes nothing.
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    const int w = platform::MainScreen::main().width();
    if (!m_sectionFooter) {
        m_sectionFooter = new QWidget(this);
        m_sectionFooter->hide();
        m_doctorPrompt = makePrompt(m_sectionFooter, QRVPromptView::kNoDoctorPrompt);
    }
    const QList<DoctorInfoModel> doctors = m_clinicDocArr.value_or(QList<DoctorInfoModel>());
    // Three outcomes: no doctors, or noOneExamineSuccess() holding, gives the no-doctor prompt;
    // otherwise isExistNoEnableDoctor() gives the prompt about some doctors; otherwise the prompt
    // shrinks to nothing. The text is set again each time because one label serves both prompts.
    if (!doctors.isEmpty() && !QRVPromptView::noOneExamineSuccess(doctors)) {
        if (QRVPromptView::isExistNoEnableDoctor(doctors)) {
            m_doctorPrompt->setText(QString::fromUtf8(QRVPromptView::kSomeDoctorsPrompt));
            m_doctorPrompt->setGeometry(10, 10, w - 20, kPromptHeight);
        } else {
            // Width 0 is the sign for "no prompt" that heightForFooterInSection() checks.
            m_doctorPrompt->setGeometry(0, 0, 0, 0);
        }
    } else {
        m_doctorPrompt->setText(QString::fromUtf8(QRVPromptView::kNoDoctorPrompt));
        // The gap of 10 parts the prompt from the last row; with no rows above it starts at 0.
        m_doctorPrompt->setGeometry(10, doctors.isEmpty() ? 0 : 10, w - 20, kPromptHeight);
    }
}

// Builds a new header from m_clinicInfoModel and m_nameArr and hands it to the table. It is laid
// out from top to bottom, because its total height is known only after the introduction has been
// measured.
void CloudClinicViewController::buildHeader()
{
    using namespace cloud_clinic_home;
    const ClinicModel& clinic = *m_clinicInfoModel;
    const int w = platform::MainScreen::main().width();
    auto* header = new QWidget;
    // A tap anywhere on the header opens the clinic's page.
    platform::onTap(header, this, [this] { openClinicPage(); });
    header->setAutoFillBackground(true);
    fillBackground(header, Palette::kWhite);
    line(header, QRect(0, 0, w, 1));

    auto* picture = new QLabel(header);
    picture->setScaledContents(true);
    picture->setGeometry(10, 10, 80, 80);
    ClinicBadge::clipCorners(picture, 3);
    RemoteImage::setImage(picture, clinic.avatar, QStringLiteral("clinicDefault"));
    imageView(header, QStringLiteral("acc"), QRect(w - 20, 10, 10, 20));

    QLabel* name = plainLabel(header, clinic.name, ClinicStyle::kMemberName);
    const bool wide = w > 320;
    // The name is as wide as its text up to a limit, which is tighter when enabled is 0 and on
    // screens at most 320 wide. On a 375 wide screen a 300 wide name gets 250 when enabled is not
    // 0, and 185 when it is 0.
    const int limit = clinic.enabled == 0 ? (wide ? 185 : 130) : (wide ? 250 : 200);
    name->setGeometry(100, 10, std::min(QFontMetrics(name->font()).horizontalAdvance(clinic.name), limit), 20);

    auto* badgeFrame = new QWidget(header);
    QLabel* badge = plainLabel(badgeFrame, {}, ClinicStyle::kAuditBadge);
    // When applyAudit() returns false for the publish value, the badge is left without text.
    if (!ClinicBadge::applyAudit(badgeFrame, badge, clinic.publish))
        badge->clear();
    // Placed after the badge has its text, since the frame is worked out from the label. The name
    // covers y 10 to 29, so the badge starts at 29 + 1 + 5 = 35.
    badgeFrame->setGeometry(ClinicBadge::badgeFrame(badge, QPoint(100, name->geometry().bottom() + 1 + 5)));
    badge->setGeometry(badgeFrame->rect());

    line(header, QRect(10, 10 + 80 + 10, w - 20, 1));
    const auto orUnset = [](const QString& text) {
        return text.isEmpty() ? QString::fromUtf8(CloudClinicViewController::kUnsetText) : text;
    };
    const QString values[] = {
        orUnset(clinic.province + clinic.city + clinic.district + clinic.address),
        orUnset(m_nameArr.join(QStringLiteral(","))),
        orUnset(clinic.descriptions),
    };
    const char* captions[] = { "诊所地址:", "诊疗项目:", "诊所介绍:" };
    m_valueLabels.clear();
    // The picture ends at 90 and the line lies at 100, so the captions start at 111 and follow
    // every 27 points, at 138 and 165.
    const int top = 10 + 80 + 10 + 1 + 10;
    const int valueWidth = w - 85 - 30;
    int bottom = top;
    for (int i = 0; i < 3; ++i) {
        const int y = top + 27 * i;
        plainLabel(header, QString::fromUtf8(captions[i]), ClinicStyle::kGreenCaption, QRect(10, y, 85, 20));
        QLabel* value = plainLabel(header, values[i],
            LabelStyle { .fontSize = 17,
                .color = Palette::kSecondaryText,
                .alignment = Qt::AlignLeft | Qt::AlignTop,
                .wordWrap = i == 2 });
        int height = 20;
        // Only the introduction grows with its text, and it is never lower than the 20 of the
        // other two.
        if (i == 2)
            height = std::max(20, wrappedTextHeight(value->font(), values[i], valueWidth, kIntroMaxHeight));
        value->setGeometry(10 + 85, y, valueWidth, height);
        m_valueLabels << value;
        // The last pass leaves the introduction's end here. If it is 60 high, bottom is 165 + 60 =
        // 225, the header is 235 high and its closing line lies at 234.
        bottom = y + height;
    }
    const int headerHeight = bottom + 10;
    header->resize(w, headerHeight);
    line(header, QRect(0, headerHeight - 1, w, 1));
    m_table->setTableHeaderView(header);
    m_headerView = header;
}

// Settles which clinic is the chosen one. The archived clinic wins over the current choice if its
// id is in the list; the first row is taken only when there is no choice at all. No request is
// sent from here, so a new choice counts from the next reload().
void CloudClinicViewController::chooseClinic(const RecordList& rows)
{
    m_stateList = rows;
    const QList<std::shared_ptr<ClinicModel>> clinics = records_cast<ClinicModel>(rows);
    if (const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(false)) {
        for (const auto& row : clinics)
            if (row->id == archived->id) {
                // The archived record itself is kept, not the list's row; the row only proves that
                // the clinic is still among the manager's.
                m_deFaultClinModel = archived;
                redrawLeftButton();
                break;
            }
    }
    if (!m_deFaultClinModel && !clinics.isEmpty()) {
        m_deFaultClinModel = clinics.first();
        platform::UserDefaults& defaults = platform::Services::defaults();
        // Stored only when the first row was taken for want of a choice, not when the archived
        // clinic was found.
        defaults.setObject(K_PreView_ClincID, QString::number(m_deFaultClinModel->id));
        defaults.synchronize();
        redrawLeftButton();
    }
}

void CloudClinicViewController::redrawLeftButton()
{
    // The button needs the manager role, the list for the dot and the chosen clinic for the title.
    // The answers can come in either order, so takeClinic() and chooseClinic() both call this, and
    // a call that is too early does nothing.
    if (CurrentRole::personType() != QLatin1String(SessionKeys::manager) || !m_stateList || !m_deFaultClinModel)
        return;
    // One dot stands for the whole list: with two clinics whose counts add up to 0 and 3 it is
    // shown, whichever of them is on screen.
    bool dot = false;
    for (const auto& clinic : records_cast<ClinicModel>(*m_stateList))
        dot = dot || cloud_clinic_home::countsOf(*clinic) >= 1;
    navigationItem()->setLeftBarButtonItem(Global::navBarLeftBtnBackWith(
        this, [this] { doLeftAc(); }, Global::clinicTitle(m_deFaultClinModel->name),
        dot ? QString::fromLatin1(QRVCloudClinicVc::kDotImage) : QString()));
}

void CloudClinicViewController::doLeftAc()
{
    // Without a drawer around this screen the button does nothing.
    if (platform::DrawerController* drawer = drawerController()) {
        drawer->setShowsShadow(false);
        drawer->toggleLeftDrawer(true);
    }
}

// Makes the clinic carried by the notification the chosen one. If the cast gives null, the choice
// is cleared and reload() falls back to the stored id.
void CloudClinicViewController::packup(const QVariant& object)
{
    m_deFaultClinModel = record_cast<ClinicModel>(object.value<BaseInfoPtr>());
    reload();
    managerPreClinicList();
}

void CloudClinicViewController::backToServer(const QVariant& object, const QVariantMap& userInfo)
{
    // The clinic comes under the model key when the notification has user info, and as its object
    // otherwise.
    const QVariant chosen = userInfo.isEmpty() ? object : userInfo.value(QString::fromLatin1(BackToOrderList::model));
    m_deFaultClinModel = record_cast<ClinicModel>(chosen.value<BaseInfoPtr>());
    reload();
    managerPreClinicList();
}

// Does nothing until a maker is installed and the screen is in a navigation controller; a maker
// may also return null to open nothing. The button is there before the first clinic answer, so the
// record passed on can still be null.
void CloudClinicViewController::addDoctor()
{
    const QRVCloudClinicVc::AddDoctorMaker& maker = QRVCloudClinicVc::addDoctorMaker();
    platform::NavigationController* nav = navigationController();
    if (!maker || !nav)
        return;
    if (platform::ViewController* screen = maker(m_clinicInfoModel))
        nav->pushViewController(screen, true);
}

void CloudClinicViewController::openClinicPage()
{
    const QRVCloudClinicVc::ClinicPageMaker& maker = QRVCloudClinicVc::clinicPageMaker();
    platform::NavigationController* nav = navigationController();
    if (!maker || !nav)
        return;
    // A list that has not arrived is passed on as an empty one.
    if (platform::ViewController* screen = maker(m_clinicInfoModel, m_clinicDocArr.value_or(QList<DoctorInfoModel>())))
        nav->pushViewController(screen, true);
}

int CloudClinicViewController::numberOfRowsInSection(platform::TableView*, int)
{
    // Returning 0 without a list is what lets cellForRowAtIndexPath() use m_clinicDocArr
    // unchecked.
    return m_clinicDocArr ? int(m_clinicDocArr->size()) : 0;
}

platform::TableViewCell* CloudClinicViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<ClinicManageTableViewCell>(indexPath);
    DoctorInfoModel& doctor = (*m_clinicDocArr)[indexPath.row];
    cell->setDoctorInfoModel(doctor, doctor.service_list.join(QStringLiteral("、")), indexPath.row == 0 ? 0 : 1);
    return cell;
}

int CloudClinicViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    return indexPath.row == 0 ? ClinicManageTableViewCell::kFirstRowHeight : ClinicManageTableViewCell::kRowHeight;
}

int CloudClinicViewController::heightForHeaderInSection(platform::TableView*, int)
{
    // takeClinic() gives the prompt width 0 when the clinic needs none, and the section then keeps
    // its plain height.
    return m_clinicPrompt && m_clinicPrompt->width() > 0 ? kPromptSectionHeader : kPlainSectionHeader;
}

int CloudClinicViewController::heightForFooterInSection(platform::TableView*, int)
{
    // As high as the prompt reaches, so that a prompt placed 10 down is not cut at its last line.
    return m_doctorPrompt && m_doctorPrompt->width() > 0 ? m_doctorPrompt->geometry().bottom() + 1 : 0;
}

QWidget* CloudClinicViewController::viewForHeaderInSection(platform::TableView*, int)
{
    return m_sectionHeader;
}

QWidget* CloudClinicViewController::viewForFooterInSection(platform::TableView*, int)
{
    return m_sectionFooter;
}

void CloudClinicViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // The row is checked against the present list, which a later answer may have shortened or
    // cleared since the table was drawn.
    if (m_clinicDocArr && indexPath.row >= 0 && indexPath.row < m_clinicDocArr->size()) {
        // The page gets its own copy of the doctor, so a reload that replaces the list does not
        // change the record under it.
        m_selectedDoc = std::make_shared<DoctorInfoModel>((*m_clinicDocArr)[indexPath.row]);
        const QRVCloudClinicVc::DoctorPageMaker& maker = QRVCloudClinicVc::doctorPageMaker();
        platform::NavigationController* nav = navigationController();
        if (maker && nav)
            if (platform::ViewController* screen = maker(m_selectedDoc->state, m_selectedDoc, m_clinicInfoModel)) {
                screen->setHidesBottomBarWhenPushed(true);
                nav->pushViewController(screen, true);
            }
    }
    // Runs whether or not a page was opened, so the row does not stay highlighted.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
