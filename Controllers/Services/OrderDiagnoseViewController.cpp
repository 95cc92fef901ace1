/*
 * Shows one service as a table whose rows are worked out on demand: sections() lists them, and
 * titleOf(), valueOf() and isShown() derive what each displays from the shared record. A tap turns
 * the index path back into a Row and leads to an editor, the map, the preview, the share sheet or
 * the online request. Notifications replace or patch the record or the divide text and then reload
 * the table. The record should be set before viewDidLoad(), which takes the title and the divide
 * text from it.
 */
#include "Controllers/Services/OrderDiagnoseViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Map/MapNotifications.h"
#include "Controllers/Map/QRVCustomAnnotationView.h"
#include "Controllers/Map/QRVMapViewController.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Base/PublishState.h"
#include "Network/ServiceEditRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Session/AccountTool.h"

namespace order_diagnose_detail {

constexpr int kRowHeight = 44;
constexpr int kNoteFooterHeight = 60;

} // namespace order_diagnose_detail

OrderDiagnoseViewController::OrderDiagnoseViewController(QWidget* parent)
    : BaseViewController(parent)
{
    // Observing starts at construction, so a notification may arrive before viewDidLoad() has made
    // the table; reload() checks for that.
    observe();
}

OrderDiagnoseViewController::~OrderDiagnoseViewController()
{
    // The handlers capture a bare this, so they must be gone before the page is.
    platform::Services::notifications().removeObserver(this);
}

void OrderDiagnoseViewController::observe()
{
    auto& center = platform::Services::notifications();
    // Shared by the two notifications that carry a whole record. The page's own id is passed to
    // pick the record, and a null result leaves the page as it was.
    const auto takeRecord = [this](const platform::Notification& n) {
        if (!m_record)
            return;
        const auto saved = record_cast<DocSevListModel>(
            ServicePage::ownRecord(n.object, m_record->id, { RecordClass::of<DocSevListModel>() }));
        if (!saved)
            return;
        // The pointer is swapped and the earlier object is not written to, so a screen still
        // holding the old pointer keeps the old values. m_divideStr is not derived again here; it
        // follows the divide notifications below.
        m_record = saved;
        reload();
    };
    center.addObserver(kChangedDocServiceNotification, this, takeRecord);
    center.addObserver(k_Notyfication_saveDocSev_location, this, takeRecord);
    for (const QString& name : ServicePage::divideNotifications())
        center.addObserver(name, this, [this](const platform::Notification& n) {
            // Without a new text the previous one stays, but the table is reloaded all the same.
            if (const std::optional<QString> text = ServicePage::divideTextAfter(n.object))
                m_divideStr = *text;
            reload();
        });
    // One letter apart from kChangedDocServiceNotification above, and handled differently: this
    // one keeps the record and writes only its publish state, so other holders of the shared
    // pointer see the change too.
    center.addObserver(kChangeDocServiceNotification, this, [this](const platform::Notification& n) {
        if (!m_record)
            return;
        if (const std::optional<qint64> publish = ServicePage::auditedPublish(n.object, m_record->id)) {
            m_record->publish = *publish;
            reload();
        }
    });
}

const DocSevListModel& OrderDiagnoseViewController::shown() const
{
    // Static, so that the returned reference outlives the call. A reference to the page's own
    // record is good only until m_record is replaced, so fetch it anew instead of storing it.
    static const DocSevListModel empty;
    return m_record ? *m_record : empty;
}

QString OrderDiagnoseViewController::pageTitle() const
{
    return shown().service_name;
}

void OrderDiagnoseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Valued once from the record; after this only the divide notifications change the text.
    m_divideStr = ServicePage::divideText(shown().dividend);
    setTitle(pageTitle());
    setCustomLabP(pageTitle());
    backBtn();
    setSubViewExternNone();
    m_table = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_table->setGeometry(rect());
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

void OrderDiagnoseViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    hideTabbar();
    // Editors work on the same shared record, so its values may differ each time the page comes
    // back into view.
    reload();
}

void OrderDiagnoseViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    // A resize can come before viewDidLoad() has created the table.
    if (m_table)
        m_table->setGeometry(rect());
}

void OrderDiagnoseViewController::reload()
{
    if (m_table)
        m_table->reloadData();
}

QList<QList<OrderDiagnoseViewController::Row>> OrderDiagnoseViewController::sections() const
{
    // Positions count: footerHeight() and viewForFooterInSection() expect the audit row in section
    // 2. Name, PriceAndUnit and Delete are handled by the switches below but are listed only if a
    // subclass overrides this.
    return { { Row::Price, Row::Time, Row::Address, Row::Description, Row::Divide }, { Row::Preview, Row::Share },
        { Row::Audit }, { Row::Online } };
}

QList<QList<OrderDiagnoseViewController::Row>> OrderDiagnoseViewController::rows() const
{
    return sections();
}

platform::IndexPath OrderDiagnoseViewController::indexOf(Row row) const
{
    // Searches section by section, the first match winning. Share is missing from section 0 and
    // found at place 1 of section 1, giving row 1, section 1. A row that is not listed gives -1
    // for both, which isShown() tests.
    const QList<QList<Row>> all = sections();
    for (int s = 0; s < all.size(); ++s)
        if (const qsizetype r = all[s].indexOf(row); r >= 0)
            return platform::IndexPath::indexPathForRow(int(r), s);
    return platform::IndexPath::indexPathForRow(-1, -1);
}

bool OrderDiagnoseViewController::isShown(Row row) const
{
    if (indexOf(row).section < 0)
        return false;
    // Online is the one listed row with a condition: it needs a published service. As its place in
    // the list is kept, index paths do not shift when the publish state changes.
    return row != Row::Online || ServicePage::isPublished(shown().publish);
}

QString OrderDiagnoseViewController::titleOf(Row row) const
{
    // There is no default, so a compiler that checks enum switches can point out a Row added
    // without a title. The empty return covers values outside the enum.
    switch (row) {
    case Row::Name:
        return QStringLiteral("服务名称");
    case Row::Price:
    case Row::PriceAndUnit:
        return QStringLiteral("价格");
    case Row::Time:
        return QStringLiteral("时间");
    case Row::Address:
        return QStringLiteral("地址");
    case Row::Description:
        return QStringLiteral("服务描述");
    case Row::Divide:
        return QStringLiteral("分成");
    case Row::Preview:
        return QStringLiteral("预览服务详情");
    case Row::Share:
        return QStringLiteral("分享");
    case Row::Audit:
        return QString::fromUtf8(ServicePage::kAuditTitle);
    case Row::Online:
        return ServicePage::onlineTitle(shown().online);
    case Row::Delete:
        return QString::fromUtf8(ServicePage::kDeleteTitle);
    }
    return {};
}

QColor OrderDiagnoseViewController::titleColorOf(Row row) const
{
    switch (row) {
    case Row::Preview:
    case Row::Share:
    case Row::Audit:
        return AppStyle::kGreen;
    case Row::Online:
    case Row::Delete:
        return AppStyle::kSystemRed;
    default:
        return Palette::kBlack;
    }
}

QString OrderDiagnoseViewController::valueOf(Row row) const
{
    const DocSevListModel& s = shown();
    switch (row) {
    case Row::Name:
        return s.service_name;
    case Row::Price:
    case Row::PriceAndUnit:
        // The first arg() fills %1 and the second %2: a price of 50 with the unit 次 reads 50元/次.
        return QStringLiteral("%1元/%2").arg(s.price).arg(s.unit);
    case Row::Time:
        return ServicePage::timesText(s.times);
    case Row::Address: {
        // The four parts are joined without separators, and the "not set" text appears only when
        // all of them are empty.
        const QString joined = s.province + s.city + s.district + s.address;
        return joined.isEmpty() ? QString::fromUtf8(ServicePage::kNotSet) : joined;
    }
    case Row::Description:
        // Either a text or a picture is enough to count as set.
        return QString::fromUtf8(
            s.descriptions.isEmpty() && s.images.isEmpty() ? ServicePage::kNotSet : ServicePage::kSet);
    case Row::Divide:
        return m_divideStr;
    case Row::Share:
        // Looks at the publish state alone. shareClick() also wants the service online, so a row
        // without this note may still refuse to share.
        return ServicePage::isPublished(s.publish) ? QString() : QString::fromUtf8(kShareRowNote);
    case Row::Audit:
        return ServicePage::auditText(s.publish);
    default:
        return {};
    }
}

int OrderDiagnoseViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return int(sections().size());
}

int OrderDiagnoseViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    // value() yields an empty list for a section out of range, hence 0 rows, whereas the
    // operator[] lookups below need a valid index path.
    return int(sections().value(section).size());
}

platform::TableViewCell* OrderDiagnoseViewController::cellForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath)
{
    const Row row = sections()[indexPath.section][indexPath.row];
    // A new cell for each call, not a reused one, so the audit colour set below never has to be
    // undone for another row.
    auto* cell = new ClinicPreViewTableViewCell;
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->titleL()->setText(titleOf(row));
    cell->titleL()->setTextFormat(Qt::PlainText);
    cell->titleL()->setFont(AppStyle::systemFont(17));
    AppStyle::setTextColor(cell->titleL(), titleColorOf(row));
    // Values can hold text from the record, such as the address or the unit. Plain format keeps
    // the label from reading markup in it, and is set before the text arrives.
    cell->stateLab()->setTextFormat(Qt::PlainText);
    cell->stateLab()->setFont(AppStyle::systemFont(17));
    cell->stateLab()->setText(valueOf(row));
    if (row == Row::Audit)
        AppStyle::setTextColor(cell->stateLab(), ServicePage::auditColor(shown().publish));
    return cell;
}

int OrderDiagnoseViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // Hiding works through the height: the row still counts in its section but takes no space.
    return isShown(sections()[indexPath.section][indexPath.row]) ? order_diagnose_detail::kRowHeight : 0;
}

int OrderDiagnoseViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    return section == 0 ? 10 : 5;
}

int OrderDiagnoseViewController::footerHeight(int section) const
{
    // Section 2 needs the room for the audit note. A subclass that moves the audit row must
    // override this and viewForFooterInSection() together.
    return section == 2 ? order_diagnose_detail::kNoteFooterHeight : 5;
}

int OrderDiagnoseViewController::heightForFooterInSection(platform::TableView*, int section)
{
    return footerHeight(section);
}

QWidget* OrderDiagnoseViewController::viewForFooterInSection(platform::TableView* tableView, int section)
{
    if (section != 2)
        return nullptr;
    auto* footer = new QWidget;
    footer->resize(tableView->width(), order_diagnose_detail::kNoteFooterHeight);
    // Inset by 10 at the left, top and right: a table 320 wide gives a label of 300 by 50 inside
    // the footer of 60.
    QLabel* note = plainLabel(footer, QString::fromUtf8(ServicePage::kAuditNote),
        { .fontSize = 15, .color = Palette::kLightGrey, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true },
        QRect(10, 10, tableView->width() - 20, order_diagnose_detail::kNoteFooterHeight - 10));
    note->setTextFormat(Qt::PlainText);
    return footer;
}

void OrderDiagnoseViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Done before the checks below, so the selection is cleared on every path, including those
    // that do nothing else.
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Opened without a service there is nothing to edit, show, share or send.
    if (!m_record)
        return;
    const Row row = sections()[indexPath.section][indexPath.row];
    // Guards against a selection reaching a row of height 0.
    if (!isShown(row))
        return;
    switch (row) {
    case Row::Name:
    case Row::Price:
        openEditor(ServicePage::Editor::Price);
        break;
    case Row::PriceAndUnit:
        openEditor(ServicePage::Editor::PriceAndUnit);
        break;
    case Row::Time:
        openEditor(ServicePage::Editor::Time);
        break;
    case Row::Address: {
        auto* map = new QRVMapViewController;
        map->setDocSevListModel(m_record);
        push(map);
        break;
    }
    case Row::Description:
        openEditor(ServicePage::Editor::Description);
        break;
    case Row::Divide:
        openEditor(ServicePage::Editor::Divide);
        break;
    case Row::Preview:
        btnClick();
        break;
    case Row::Share:
        shareClick();
        break;
    case Row::Audit:
        // The only editor opened with a flag of its own, derived from the current publish state;
        // the others get the default 0.
        openEditor(ServicePage::Editor::Audit, PublishState::auditFlag(m_record->publish));
        break;
    case Row::Online:
        onlineOfoffline(ServicePage::switchedOnline(m_record->online));
        break;
    case Row::Delete:
        selectOwnRow(row);
        break;
    }
}

// Does nothing here, as sections() above does not list Delete. A subclass that lists it gives the
// tap its effect by overriding this.
void OrderDiagnoseViewController::selectOwnRow(Row) { }

void OrderDiagnoseViewController::openEditor(ServicePage::Editor editor, qint64 flag)
{
    ServicePage::EditorInput input;
    // The editor input carries the shared pointers themselves; a doctor or clinic that was never
    // set goes along as null.
    input.service = m_record;
    input.doctor = m_doctor;
    input.clinic = m_clinic;
    input.flag = flag;
    push(ServicePage::makeEditor(editor, input));
}

void OrderDiagnoseViewController::push(platform::ViewController* screen)
{
    ServicePage::push(this, screen);
}

void OrderDiagnoseViewController::btnClick()
{
    // Public, so it checks for the record itself and does not rely on the tap handler having done
    // so.
    if (!m_record)
        return;
    auto* web = new WebViewController;
    web->setWebTitle(QString::fromUtf8(kPreviewTitle));
    web->setFlag(QString::fromLatin1(WebViewController::kShareFlag));
    web->setDocServiceModel(*m_record);
    web->setWebUrlString(ServicePage::previewUrl(m_record->id));
    push(web);
}

QString OrderDiagnoseViewController::shareStr() const
{
    return PageShare::serviceText(shown().service_name, ServicePage::previewUrl(shown().id));
}

void OrderDiagnoseViewController::shareClick()
{
    if (!m_record)
        return;
    // Sharing needs both states. The text depends on online alone: with online 0 it is the offline
    // one, even if the service is also unapproved; the approval text appears for an unapproved
    // service whose online value is not 0.
    if (!ServicePage::isPublished(m_record->publish) || !ServicePage::isOnline(m_record->online)) {
        showInfo(QString::fromUtf8(m_record->online == 0 ? kOfflineShare : kNotApprovedShare));
        return;
    }
    // A second tap while the sheet is open must not stack another. The QPointer turns null once
    // the sheet is destroyed, which allows a new one.
    if (m_sheet && m_sheet->isOpen())
        return;
    m_sheet = CustomActionSheet::showPageShare(this);
}

void OrderDiagnoseViewController::choseAtIndex(int index)
{
    if (!m_record)
        return;
    // The SMS composer may finish after the page has gone.
    QPointer<OrderDiagnoseViewController> guard(this);
    PageShare::send(index, shareStr(), ServicePage::previewUrl(m_record->id), [guard](const QString& text) {
        if (guard)
            guard->showInfo(text);
    });
}

void OrderDiagnoseViewController::showInfo(const QString& text)
{
    showMbHudWithInfo(text);
}

void OrderDiagnoseViewController::onlineOfoffline(const QString& online)
{
    if (!m_record)
        return;
    std::optional<ServiceEditRequest::Save> save
        = ServiceEditRequest::build(ServiceEditRequest::Sender::OnlineSwitch, *m_record, AccountTool::token());
    // If no request can be built, this ends without a post and without a message.
    if (!save)
        return;
    // The new state goes into the request only; m_record->online is left as it is.
    save->params.set(QStringLiteral("online"), online);
    post(ServicePage::kOnlineTag, save->path, save->answerClass, save->params);
}

void OrderDiagnoseViewController::onlineChanged()
{
    platform::Services::notifications().post(kOnOffLineNotification);
}

QString OrderDiagnoseViewController::onlineFailedText() const
{
    return QString::fromUtf8(ServicePage::kFailedText);
}

void OrderDiagnoseViewController::closeLater()
{
    popAfter(ServicePage::kCloseDelayMs);
}

void OrderDiagnoseViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Only the online switch is answered here. The tag must be the one given to post() in
    // onlineOfoffline().
    if (tag != QLatin1String(ServicePage::kOnlineTag))
        return;
    // On a refusal the page stays open, so the row can be tapped again.
    if (status != 200) {
        showInfo(onlineFailedText());
        return;
    }
    platform::Services::statusHud().showSuccess(QString::fromUtf8(ServicePage::kDoneText));
    // The hook runs before the delayed pop, while the page still exists.
    onlineChanged();
    closeLater();
}
