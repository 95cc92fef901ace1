/*
 * Shows the public services as table sections with one row each and turns switch changes into
 * create or delete requests. viewDidLoad builds the table and asks for the catalogue; its answer
 * fills m_rows, which the cells read together with m_services. A request started from a switch
 * keeps that switch in m_pendingSwitch, and onRequestFinished settles it by tag: success posts a
 * notification and brings m_services up to date for the row, while a refusal flips the switch
 * back.
 */
#include "Controllers/Services/AddServerController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Services/Style.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Network/ServiceCreateRequest.h"
#include "Network/ServiceDeleteRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Session/AccountTool.h"
#include "Session/KeyAchiveIDTool.h"

using platform::Services;

namespace {
constexpr int kSpacing = 10;
} // namespace

AddServerController::AddServerController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QString::fromUtf8(kTitle));
}

void AddServerController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    setSubViewExternNone();
    m_table = new platform::TableView(platform::TableView::Style::Plain, this);
    m_table->setGeometry(rect());
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_table->registerCell(QString::fromLatin1(LabSwitchCell::kReuseIdentifier), [] { return new LabSwitchCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // m_rows is empty until this answer arrives, so the table has no sections at first.
    post(kPublicServer, endpoint::service::list, RecordClass::of<PublicModel>(), {});
}

QString AddServerController::doctorId() const
{
    // Manager mode sends the id exactly as the opener set it; otherwise the signed-in doctor's
    // stored id is used.
    if (m_tag2016 == kManagerMode)
        return m_doctorID;
    return Services::defaults().stringForKey(SessionKeys::doctorId);
}

QString AddServerController::clinicId() const
{
    if (m_tag2016 == kManagerMode)
        return m_clinicID;
    // No opener hands the doctor's clinic over: then it is his current one.
    const std::shared_ptr<ClinicModel> clinic
        = m_deFaultClinModel ? m_deFaultClinModel : KeyAchiveIDTool::getClinicModelIsDoctor(true);
    // With no clinic at all the id sent is "0".
    return QString::number(clinic ? clinic->clinic.id : 0);
}

void AddServerController::swichValueChanged(
    platform::Switch* swich, const PublicModel& publicModel, const std::shared_ptr<DocSevListModel>& docSevListModel)
{
    m_pendingSwitch = swich;
    if (swich->isOn()) {
        // Tells the create answer that its record belongs to a catalogue row and so has to join
        // m_services.
        m_creatingForRow = true;
        sendCreate(QString::number(publicModel.id));
        return;
    }
    if (!docSevListModel) {
        // Off on a row without a service: nothing to delete.
        m_pendingSwitch = nullptr;
        return;
    }
    askToDelete(swich, *docSevListModel);
}

void AddServerController::clickAddServerBtn()
{
    // The add button has no switch to restore. Service id "0" asks for a custom service instead of
    // one from the catalogue.
    m_pendingSwitch = nullptr;
    m_creatingForRow = false;
    sendCreate(QStringLiteral("0"));
}

void AddServerController::sendCreate(const QString& serviceId)
{
    post(kSwichOn, endpoint::doctor::service::create, RecordClass::of<DocSevListModel>(),
        ServiceCreateRequest::params(AccountTool::token(), doctorId(), clinicId(), serviceId));
}

void AddServerController::askToDelete(platform::Switch* swich, const DocSevListModel& service)
{
    // The page or the cell may be gone by the time the question is answered, so both are held by
    // QPointer. The id is copied because the service reference need not outlive this call.
    QPointer<AddServerController> self(this);
    QPointer<platform::Switch> asked(swich);
    const qint64 id = service.id;
    platform::AlertView::show(QString::fromUtf8(kQuestionTitle), QString::fromUtf8(kQuestion), QStringLiteral("取消"),
        { QStringLiteral("确定") }, [self, asked, id](int index) {
            if (!self)
                return;
            // Index 0 is the cancel button. The switch already stands at off by then, so it goes
            // back to on and no request is sent.
            if (index == 0) {
                if (asked)
                    asked->setOn(true);
                self->m_pendingSwitch = nullptr;
                return;
            }
            self->m_pendingSwitch = asked;
            // The delete request names no record class, so the id is remembered here for taking
            // the service out of m_services on success.
            self->m_deletingId = id;
            self->post(kSwichOff, endpoint::doctor::service::delete_, nullptr,
                ServiceDeleteRequest::params(AccountTool::token(), id));
        });
}

void AddServerController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    const auto showMsg = [this, &msg] {
        if (msg && !msg->isEmpty())
            showMbHudWithInfo(*msg);
    };
    if (tag == QLatin1String(kPublicServer)) {
        // A failed catalogue request leaves the rows as they were and skips the reload.
        if (status != 200)
            return;
        m_rows.clear();
        for (const auto& entry : records_cast<PublicModel>(dataList.value_or(RecordList())))
            m_rows.push_back(*entry);
        // The custom row goes in after the server's entries: five services put it in section 5,
        // and an empty list leaves it as the sole row.
        PublicModel custom;
        custom.name = QString::fromUtf8(kCustomName);
        custom.descriptions = QString::fromUtf8(ServicesStyle::kCustomDescription);
        m_rows.push_back(custom);
    } else if (tag == QLatin1String(kSwichOn)) {
        const auto created = record_cast<DocSevListModel>(response);
        // Status 200 alone is not enough: without a created record the answer is handled like a
        // refusal.
        if (status == 200 && created) {
            if (m_creatingForRow)
                m_services.push_back(*created);
            Services::notifications().post(k_Notyfication_Add_DocList);
            showMbHudWithInfo(kAddedText);
        } else {
            showMsg();
            // Null for the add button, and also when the switch has been destroyed while the
            // request was running.
            if (m_pendingSwitch)
                m_pendingSwitch->setOn(false);
        }
        m_pendingSwitch = nullptr;
        m_creatingForRow = false;
    } else if (tag == QLatin1String(kSwichOff)) {
        if (status == 200) {
            if (m_deletingId)
                m_services.removeIf([id = *m_deletingId](const DocSevListModel& s) { return s.id == id; });
            Services::notifications().post(k_Notyfication_Del_DocList);
            showMbHudWithInfo(kDeletedText);
        } else {
            showMsg();
            if (m_pendingSwitch)
                m_pendingSwitch->setOn(true);
        }
        m_pendingSwitch = nullptr;
        m_deletingId.reset();
    }
    // Binds the cells again, so that they are drawn from the m_services just changed.
    if (m_table)
        m_table->reloadData();
}

void AddServerController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_table)
        m_table->setGeometry(rect());
}

int AddServerController::numberOfSectionsInTableView(platform::TableView*)
{
    // One section per service lets the gaps come from headers and footers, and makes the section
    // number the index into m_rows.
    return int(m_rows.size());
}

int AddServerController::numberOfRowsInSection(platform::TableView*, int)
{
    return 1;
}

platform::TableViewCell* AddServerController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<LabSwitchCell>(indexPath);
    cell->setDelegate(this);
    cell->cellBinData(m_rows[indexPath.section], m_services, indexPath.section, m_rows);
    return cell;
}

int AddServerController::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    return LabSwitchCell::heightFor(m_rows[indexPath.section], tableView->width());
}

int AddServerController::heightForHeaderInSection(platform::TableView*, int section)
{
    return section == 0 ? kSpacing : 0;
}

int AddServerController::heightForFooterInSection(platform::TableView*, int section)
{
    // The last section has no gap below it. Three services give 10 above the first, 10 after the
    // first and the second, and 0 after the third.
    return section == int(m_rows.size()) - 1 ? 0 : kSpacing;
}
