/*
 * Runs a settings page as a table over one service record. A subclass lays out rows through
 * sections(), and the table callbacks turn an index path into a Row, from which text, colour,
 * height and tap action follow. Taps either open an editor on the shared record or send a request
 * whose tag brings the answer back to onRequestFinished. Edits made on other screens return as
 * notifications, which replace or update the record and redraw. The record should be set before
 * the view loads, since the title and the first profit-share text are taken from it then.
 */
#include "Controllers/Services/ServiceSettingsVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Services/VideoSevCell.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Base/PublishState.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Network/Endpoints.h"
#include "Network/ServiceDeleteRequest.h"
#include "Network/ServiceEditRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QMetaProperty>

namespace service_settings_detail {

constexpr int kNoteFooterHeight = 44;
constexpr int kSpacing = 10;
constexpr int kNoFooter = 0;

} // namespace service_settings_detail

ServiceSettingsVC::ServiceSettingsVC(QWidget* parent)
    : BaseViewController(parent)
{
    // The observers only run when a notification arrives, so the virtual methods they call are not
    // reached from this constructor.
    observe();
}

ServiceSettingsVC::~ServiceSettingsVC()
{
    // The observer lambdas capture a bare `this`, so they must be gone before the object is.
    platform::Services::notifications().removeObserver(this);
}

void ServiceSettingsVC::observe()
{
    auto& center = platform::Services::notifications();
    center.addObserver(kChangedDocServiceNotification, this, [this](const platform::Notification& n) {
        if (!m_record)
            return;
        // ownRecord takes an initializer_list, which cannot be built from a list made at run time,
        // so the kinds are tried one by one and the first match is kept.
        const QList<const RecordClass*> kinds = acceptedKinds();
        BaseInfoPtr saved;
        for (const RecordClass* kind : kinds)
            if (!saved)
                saved = ServicePage::ownRecord(n.object, fields().id, { kind });
        if (!saved)
            return;
        // From here the page holds the answer's record instead of the one it was opened with. The
        // time and online texts follow it; the profit-share text does not and keeps its last
        // value.
        setRecord(saved);
        reload();
    });
    for (const QString& name : ServicePage::divideNotifications())
        center.addObserver(name, this, [this](const platform::Notification& n) {
            // An object that says nothing about members leaves the text as it was. A page that
            // does not redraw at once shows a new text at its next reload, at the latest when it
            // appears again.
            if (const std::optional<QString> text = ServicePage::divideTextAfter(n.object))
                m_divideStr = *text;
            if (redrawsOnDivide())
                reload();
        });
    center.addObserver(kChangeDocServiceNotification, this, [this](const platform::Notification& n) {
        if (!m_record)
            return;
        const std::optional<qint64> publish = ServicePage::auditedPublish(n.object, fields().id);
        if (!publish)
            return;
        // The code is written through the held record, since fields() returns a copy and a change
        // to that would be lost. Other holders of the same record see the new state too.
        if (auto doctors = record_cast<DocSevListModel>(m_record))
            doctors->publish = *publish;
        else if (auto clinics = record_cast<ClinicServeModel>(m_record))
            clinics->publish = *publish;
        reload();
    });
}

QList<const RecordClass*> ServiceSettingsVC::acceptedKinds() const
{
    return { RecordClass::of<DocSevListModel>() };
}

void ServiceSettingsVC::setRecord(BaseInfoPtr record)
{
    m_record = std::move(record);
    // One copy is taken for both texts, because each call of fields() may copy the record property
    // by property.
    const DocSevListModel f = fields();
    m_time = ServicePage::timesText(f.times);
    m_lineType = ServicePage::onlineTitle(f.online);
}

DocSevListModel ServiceSettingsVC::fields() const
{
    DocSevListModel copy;
    // Without a record the callers get a default-constructed model, so texts and row heights can
    // still be worked out; the actions test m_record themselves.
    if (!m_record)
        return copy;
    if (const auto doctors = record_cast<DocSevListModel>(m_record))
        return *doctors;
    // A clinic's own service has the same keys but one: copied key by key.
    const QMetaObject* from = m_record->meta();
    const QMetaObject& to = DocSevListModel::staticMetaObject;
    // Starting at propertyOffset() limits the copy to properties DocSevListModel declares itself.
    // A property the source lacks keeps its default value, so a key added to only one of the two
    // models is silently left out.
    for (int i = to.propertyOffset(); i < to.propertyCount(); ++i) {
        const QMetaProperty target = to.property(i);
        const int source = from->indexOfProperty(target.name());
        if (source >= 0)
            target.writeOnGadget(&copy, from->property(source).readOnGadget(m_record.get()));
    }
    return copy;
}

QString ServiceSettingsVC::pageTitle() const
{
    return fields().service_name;
}

void ServiceSettingsVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    backBtn();
    setSubViewExternNone();
    hideTabbar();
    setTitle(pageTitle());
    setCustomLabP(pageTitle());
    // Read once at load; later changes come only from the profit-share notifications.
    m_divideStr = ServicePage::divideText(fields().dividend);
    m_table = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_table->setGeometry(rect());
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    // The cell class is registered before the table gets its data source, because
    // cellForRowAtIndexPath dequeues by this type.
    m_table->registerCell(QString::fromLatin1(VideoSevCell::kReuseIdentifier), [] { return new VideoSevCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

void ServiceSettingsVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    hideTabbar();
    // An editor may have changed the shared record while it covered the page, so the rows are read
    // afresh on every appearance.
    reload();
}

void ServiceSettingsVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Posted whenever the page leaves view, whether or not anything was changed on it.
    if (postsBackClinData())
        platform::Services::notifications().post(k_Notyfication_back_clinData);
}

void ServiceSettingsVC::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the table; the QPointer is null until then.
    if (m_table)
        m_table->setGeometry(rect());
}

void ServiceSettingsVC::reload()
{
    if (m_table)
        m_table->reloadData();
}

bool ServiceSettingsVC::isReferral() const
{
    // A page counts as the referral page when its layout has the ReferPatient row; there is no
    // separate flag, so adding that row elsewhere also changes the switch colour and the
    // indicators there.
    return indexOf(Row::ReferPatient).section >= 0;
}

platform::IndexPath ServiceSettingsVC::indexOf(Row row) const
{
    const QList<QList<Row>> all = sections();
    for (int s = 0; s < all.size(); ++s)
        if (const qsizetype r = all[s].indexOf(row); r >= 0)
            return platform::IndexPath::indexPathForRow(int(r), s);
    // A row the page does not have gives section -1, which callers test for and which equals no
    // real section.
    return platform::IndexPath::indexPathForRow(-1, -1);
}

// A hidden row stays in sections() and only gets height 0, so the index paths of the other rows do
// not move when the audit state changes. On a page with both Audit and Online, a service still
// under its first review has its switch hidden, and an approved one shows it.
bool ServiceSettingsVC::isShown(Row row) const
{
    if (indexOf(row).section < 0)
        return false;
    // The appointment form shows its switch only for a published service.
    if (row == Row::Online && indexOf(Row::Audit).section >= 0)
        return ServicePage::isPublished(fields().publish);
    return true;
}

QString ServiceSettingsVC::leftText(Row row) const
{
    switch (row) {
    case Row::Price:
        return QStringLiteral("价格");
    case Row::Time:
        return QStringLiteral("预约时间");
    case Row::Divide:
        return QStringLiteral("分成");
    case Row::Audit:
        return QString::fromUtf8(ServicePage::kAuditTitle);
    case Row::Online:
        // Computed by setRecord, so it changes only when a record is set, not when the `online`
        // field of the held record is written.
        return m_lineType;
    case Row::Delete:
        return QString::fromUtf8(ServicePage::kDeleteTitle);
    case Row::ReferPatient:
        return QStringLiteral("转诊我的病人");
    case Row::ReferHistory:
        return QStringLiteral("转诊历史记录");
    case Row::ReferIncome:
        return QStringLiteral("转诊收入明细");
    }
    return {};
}

QString ServiceSettingsVC::rightText(Row row) const
{
    switch (row) {
    case Row::Price:
        return QStringLiteral("%1元").arg(fields().price);
    case Row::Time:
        return m_time;
    case Row::Divide:
        return m_divideStr;
    case Row::Audit:
        return ServicePage::auditText(fields().publish);
    default:
        return {};
    }
}

QColor ServiceSettingsVC::leftColor(Row row) const
{
    switch (row) {
    case Row::Audit:
        return AppStyle::kGreen;
    case Row::Online:
        // The referral page draws its switch in the phone's own red.
        return isReferral() ? AppStyle::kSystemRed : ServicePage::kRowRed;
    case Row::Delete:
        return ServicePage::kRowRed;
    default:
        return ServicesStyle::kTitleColor;
    }
}

int ServiceSettingsVC::numberOfSectionsInTableView(platform::TableView*)
{
    return int(sections().size());
}

int ServiceSettingsVC::numberOfRowsInSection(platform::TableView*, int section)
{
    // value() gives an empty list for a section outside the layout, hence 0 rows instead of an
    // out-of-range access.
    return int(sections().value(section).size());
}

platform::TableViewCell* ServiceSettingsVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Plain indexing, unlike the row count above: the path must come from the current sections(),
    // so a layout that changes needs a reload first.
    const Row row = sections()[indexPath.section][indexPath.row];
    // A dequeued cell may have served another row before, so every text, colour and accessory is
    // set again below, including the empty ones.
    auto* cell = tableView->dequeue<VideoSevCell>(indexPath);
    cell->leftLabel()->setText(leftText(row));
    AppStyle::setTextColor(cell->leftLabel(), leftColor(row));
    cell->rightLabel()->setText(rightText(row));
    AppStyle::setTextColor(cell->rightLabel(),
        row == Row::Audit ? ServicePage::auditColor(fields().publish) : ServicesStyle::kDescriptionColor);
    // Every referral row carries the indicator; elsewhere only the rows that open a screen.
    const bool opens = isReferral() || (row != Row::Online && row != Row::Delete);
    cell->setAccessoryType(opens ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                                 : platform::TableViewCell::AccessoryType::None);
    return cell;
}

int ServiceSettingsVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    return isShown(sections()[indexPath.section][indexPath.row]) ? VideoSevCell::kHeight : 0;
}

int ServiceSettingsVC::heightForHeaderInSection(platform::TableView* tableView, int section)
{
    if (section == 0 && !noticeText().isEmpty()) {
        // The height depends on how the notice wraps, so a box is built, measured and deleted at
        // once. This needs viewForHeaderInSection to return a new widget on each call, and to
        // return one under exactly the condition tested above.
        QWidget* box = viewForHeaderInSection(tableView, section);
        const int height = box->height();
        delete box;
        return height;
    }
    return service_settings_detail::kSpacing;
}

QWidget* ServiceSettingsVC::viewForHeaderInSection(platform::TableView*, int section)
{
    if (section != 0 || noticeText().isEmpty())
        return nullptr;
    return titleVew(noticeText());
}

bool ServiceSettingsVC::hasAuditNote(int section) const
{
    // On a page without an Audit row the right side is -1, so no section carries the note.
    return section == indexOf(Row::Audit).section;
}

int ServiceSettingsVC::heightForFooterInSection(platform::TableView*, int section)
{
    return hasAuditNote(section) ? service_settings_detail::kNoteFooterHeight : service_settings_detail::kNoFooter;
}

QWidget* ServiceSettingsVC::viewForFooterInSection(platform::TableView* tableView, int section)
{
    if (!hasAuditNote(section))
        return nullptr;
    auto* footer = new QWidget;
    footer->resize(tableView->width(), service_settings_detail::kNoteFooterHeight);
    fillBackground(footer, AppStyle::kBackground);
    // The note starts 10 points down and is 34 high, which fills the 44 points of the footer
    // exactly; changing one of the numbers means changing the others.
    QLabel* note = plainLabel(footer, QString::fromUtf8(ServicePage::kAuditNote),
        { .fontSize = 14,
            .color = ServicesStyle::kDescriptionColor,
            .alignment = Qt::AlignLeft | Qt::AlignTop,
            .wordWrap = true },
        QRect(10, 10, tableView->width() - 20, 34));
    note->setTextFormat(Qt::PlainText);
    return footer;
}

QWidget* ServiceSettingsVC::titleVew(const QString& text)
{
    // The width comes from the main screen and not from the table, so the box can be built without
    // a page.
    return ServicePage::titleVew(text, platform::MainScreen::main().width());
}

void ServiceSettingsVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const Row row = sections()[indexPath.section][indexPath.row];
    // The row is deselected first, so a tap that does nothing leaves no highlight. A row of height
    // 0 is still in the layout, so it is refused here as well.
    if (!m_record || !isShown(row))
        return;
    switch (row) {
    case Row::Price:
        openEditor(ServicePage::Editor::Price);
        break;
    case Row::Time:
        openEditor(ServicePage::Editor::Time);
        break;
    case Row::Divide:
        openEditor(ServicePage::Editor::Divide);
        break;
    case Row::Audit:
        // The audit screen gets a flag derived from the publish code, not the code itself.
        openEditor(ServicePage::Editor::Audit, PublishState::auditFlag(fields().publish), ServicePage::kAppointType);
        break;
    case Row::Online:
        switchTapped();
        break;
    case Row::Delete:
        deleteBtnClick();
        break;
    case Row::ReferPatient:
    case Row::ReferHistory:
    case Row::ReferIncome:
        selectReferralRow(row);
        break;
    }
}

// Does nothing here; a page that lists referral rows overrides it to open their screens.
void ServiceSettingsVC::selectReferralRow(Row) { }

void ServiceSettingsVC::openEditor(ServicePage::Editor editor, qint64 flag, int appointType)
{
    ServicePage::EditorInput input;
    // The editor receives the held record itself and not a copy, so a saved change it writes into
    // the record is seen here at the next reload.
    input.service = m_record;
    input.doctor = m_docInfo;
    input.clinic = m_clinicModel;
    input.flag = flag;
    input.appointType = appointType;
    // makeEditor gives null for an editor without a maker, and push then shows nothing.
    push(ServicePage::makeEditor(editor, input));
}

void ServiceSettingsVC::push(platform::ViewController* screen)
{
    ServicePage::push(this, screen);
}

void ServiceSettingsVC::switchTapped()
{
    onlineOfoffline(ServicePage::switchedOnline(fields().online));
}

void ServiceSettingsVC::onlineOfoffline(const QString& online)
{
    if (!m_record)
        return;
    // The request carries the whole service, built from the fields() copy. The new state is set on
    // the parameters afterwards, so the held record keeps its old `online` value if the request
    // fails.
    RequestParams params
        = ServiceEditRequest::params(ServiceEditRequest::Sender::OnlineSwitch, fields(), AccountTool::token());
    params.set(QStringLiteral("online"), online);
    // Path and answer class must be chosen together, since the clinic and doctor services answer
    // with different records.
    if (clinicPaths())
        post(ServicePage::kOnlineTag, endpoint::clinic::service::edit, RecordClass::of<ClinicServeModel>(), params);
    else
        post(ServicePage::kOnlineTag, endpoint::doctor::service::edit, RecordClass::of<DocSevListModel>(), params);
}

void ServiceSettingsVC::deleteBtnClick()
{
    if (!m_record)
        return;
    // Id and path are fixed when the question is shown, so a record replaced while it is open
    // cannot change which service gets deleted.
    const qint64 id = fields().id;
    const QString path
        = QString::fromLatin1(clinicPaths() ? endpoint::clinic::service::delete_ : endpoint::doctor::service::delete_);
    const platform::Retained<ServiceSettingsVC> self(this);
    platform::AlertView::show(QString(), QString::fromUtf8(ServicePage::kDeleteQuestion), QStringLiteral("取消"),
        { QStringLiteral("确认") }, [self, id, path](int index) {
            // The answer comes later, so the page is tested before use. Index 1 is the confirm
            // button; any other index sends nothing.
            if (!self || index != 1)
                return;
            self->post(ServicePage::kDeleteTag, path, nullptr, ServiceDeleteRequest::params(AccountTool::token(), id));
        });
}

void ServiceSettingsVC::deleted()
{
    // An override that does not call this base method also suppresses the notification.
    platform::Services::notifications().post(kDeleteDocServiceNotification);
}

void ServiceSettingsVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    const bool online = tag == QLatin1String(ServicePage::kOnlineTag);
    // Answers under other tags are left alone, so a subclass can send requests of its own and
    // handle them in its override.
    if (!online && tag != QLatin1String(ServicePage::kDeleteTag))
        return;
    // On failure the page stays open and neither the callback nor the delete announcement runs, so
    // the user can tap again.
    if (status != 200) {
        showMbHudWithInfo(QString::fromUtf8(online ? ServicePage::kFailedText : ServicePage::kSlowText));
        return;
    }
    platform::Services::statusHud().showSuccess(QString::fromUtf8(ServicePage::kDoneText));
    if (online) {
        // The opener's callback is optional, and calling an empty std::function would throw.
        if (m_onOffBlock)
            m_onOffBlock();
    } else {
        deleted();
    }
    // Both changes close the page after 1000 ms; the callback or announcement has already run by
    // then, so the opener hears of the change before it is shown again.
    popAfter(ServicePage::kCloseDelayMs);
}
