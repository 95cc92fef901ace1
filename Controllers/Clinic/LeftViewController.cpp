/*
 * Loads the doctor's clinics and invitations, shows one table section per record, and sends the
 * answers to invitations. A load runs from requestFromSever through onRequestFinished to
 * takeInvites, which replaces m_dataList, the list that the table methods read by section.
 * Answering an invitation does not edit that list; it triggers a fresh load instead. When the list
 * comes out empty, a picture appears and an account check decides whether the create button joins
 * it. Unbinding starts from a notification, whose object carries the clinic's record.
 */
#include "Controllers/Clinic/LeftViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicAORCell.h"
#include "Controllers/Clinic/DrawerRouting.h"
#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/BindingState.h"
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

constexpr int kTabBarHeight = 49;
constexpr QSize kEmptyImageSize { 150, 120 };

} // namespace left_view_controller

LeftViewController::LeftViewController(QWidget* parent)
    : ClinicDrawerVC(kTitle, true, parent)
{
    platform::Services::notifications().addObserver(QString::fromLatin1(k_Notyfication_Cancel_Banding), this,
        [this](const platform::Notification& n) { cancelBanding(n.object); });
}

void LeftViewController::viewDidLoad()
{
    namespace d = left_view_controller;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    const QSize screen = platform::MainScreen::main().bounds();
    // The table must exist first, because the picture and the button below become its children.
    makeTable();
    m_faceImgView = ::imageView(m_table, QString::fromLatin1(kEmptyImage), QRect(QPoint(), d::kEmptyImageSize));
    // Centres the picture across the screen and within the height left after the tab and
    // navigation bars. On a screen 375 wide, x is (375 - 150) / 2 = 112 in whole numbers.
    m_faceImgView->move((screen.width() - d::kEmptyImageSize.width()) / 2,
        (screen.height() - d::kTabBarHeight - platform::NavigationBar::kHeight) / 2 - d::kEmptyImageSize.height() / 2);
    setCustomLabP(QString::fromUtf8(kTitle));
    m_createClincBtn
        = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QString::fromUtf8(kCreateClinicTitle));
    m_createClincBtn->setParent(m_table);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 20. A
    // picture at y 200 and 120 high has bottom() 319, which puts the button at 340.
    m_createClincBtn->move(m_createClincBtn->x(), m_faceImgView->geometry().bottom() + 1 + 20);
    connect(m_createClincBtn, &QAbstractButton::clicked, this, [this] { createClinicAction(); });
    // Both stay hidden until a reply has shown that the list is empty; otherwise they would flash
    // up during the first load.
    m_faceImgView->hide();
    m_createClincBtn->hide();
    fillBackground(this, AppStyle::kBackground);
    m_index = 0;
    addPackupButton();
    // Cells are registered before loading starts, since cellForRowAtIndexPath dequeues both types
    // as soon as there are rows.
    m_table->registerCell(QString::fromLatin1(ClinicCell::kReuseIdentifier), [] { return new ClinicCell; });
    m_table->registerCell(QString::fromLatin1(ClinicAORCell::kReuseIdentifier), [] { return new ClinicAORCell; });
    startLoading();
}

void LeftViewController::requestFromSever()
{
    postWithNoHud(kDocInvitesTag, endpoint::doctor::invites, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

// Replies are sorted by tag. A list reply with status 200 but no list counts as empty and clears
// the rows, while any other status keeps the rows already shown.
void LeftViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kDocInvitesTag)) {
        if (status == 200)
            takeInvites(dataList.value_or(RecordList()));
    } else if (tag == QLatin1String(kAgreeInviteTag) || tag == QLatin1String(kRefuseInviteTag)) {
        // A 400 shows the server's own message if there is one; other failures pass without a
        // text.
        if (status == 200)
            showMbHudWithInfo(QString::fromUtf8(tag == QLatin1String(kAgreeInviteTag) ? kAgreedText : kRefusedText));
        else if (status == 400 && msg)
            showMbHudWithInfo(*msg);
        // Asked for after failures too, so the rows follow the server's state whether or not the
        // answer was accepted.
        requestFromSever();
    }
    reloadAndEndRefreshing();
}

// Splits the reply into the ids of all rows and the rows to show. With ids 4, 7 and 9 where 7 is
// refused, the ids are all three and the table gets 4 and 9. An empty reply skips the check of the
// current clinic.
void LeftViewController::takeInvites(const RecordList& rows)
{
    const QList<std::shared_ptr<ClinicModel>> all = records_cast<ClinicModel>(rows);
    QList<ClinicModel> shown;
    if (!all.isEmpty()) {
        // Refused rows still count: the current clinic is kept while the server lists it at all.
        QList<qint64> ids;
        for (const auto& row : all) {
            ids.push_back(row->id);
            if (row->state != BindingState::Refused)
                shown.push_back(*row);
        }
        forgetCurrentUnlessListed(ids);
    }
    // Set before displayCreateBtn is called, because its callback tests m_dataList to decide about
    // the button.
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
    // The answer may arrive after the page is gone; the guarded pointer is null by then, where a
    // captured this would dangle.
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

// The section, not the row, is the index into m_dataList. Invited records get the cell with the
// answer buttons, and the remaining ones get the drawer row with its mark.
platform::TableViewCell* LeftViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const ClinicModel& row = m_dataList.at(indexPath.section);
    if (row.state == BindingState::Invited) {
        auto* cell = tableView->dequeue<ClinicCell>(indexPath);
        cell->fillDateWithInfo(row);
        // Set on every dequeue, since a reused or new cell must report its taps to this page's
        // clickedWithTag.
        cell->setRaDelegate(this);
        return cell;
    }
    auto* cell = tableView->dequeue<ClinicAORCell>(indexPath);
    cell->fillDateWithInfo(row, indexPath);
    showMark(cell, indexPath);
    return cell;
}

// Heights come from a hidden cell of the same type, made once on first need, filled with the
// record and then measured. The fill must come before fittedHeight, or the height would belong to
// the record measured before.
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
    // A record that is neither invited nor bound takes no space, although cellForRowAtIndexPath
    // would still build a cell for it.
    if (row.state != BindingState::Bound)
        return 0;
    if (!m_boundTemplate) {
        m_boundTemplate = new ClinicAORCell(this);
        m_boundTemplate->hide();
    }
    m_boundTemplate->fillDateWithInfo(row, indexPath);
    return m_boundTemplate->fittedHeight();
}

void LeftViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_dataList.size())
        return;
    // Copied and not referenced, so the record stays valid even if m_dataList is replaced while
    // the choice is handled.
    const ClinicModel row = m_dataList.at(indexPath.section);
    if (row.state != BindingState::Bound)
        return;
    choose(indexPath, row);
}

bool LeftViewController::announcesOnPackup(const ClinicModel& row) const
{
    return row.state == BindingState::Bound;
}

// Gives null for an invitation's cell, which is a ClinicCell, so callers have to test the result.
ClinicDrawerRow* LeftViewController::rowOf(QObject* object) const
{
    return qobject_cast<ClinicAORCell*>(object);
}

// The clinic's own id, not row.id: the latter identifies the membership and is what clickedWithTag
// sends as invite_id.
qint64 LeftViewController::previewIdOf(const ClinicModel& row) const
{
    return row.clinic.id;
}

// Clinic first, then doctor, with a closing slash: clinic 12 and doctor 34 end the path with
// 12/34/ after the prefix.
QString LeftViewController::cancelBindingUrl(qint64 clinicId, qint64 doctorId)
{
    return quordoctorApi::getServerApi(endpoint::preview::show::doctorCancelPrefix + QString::number(clinicId)
        + QLatin1Char('/') + QString::number(doctorId) + QLatin1Char('/'));
}

void LeftViewController::cancelBanding(const QVariant& clinic)
{
    // A variant holding something else yields an empty pointer, and the test below then ends the
    // call without opening a page.
    const auto row = record_cast<ClinicModel>(clinic.value<BaseInfoPtr>());
    // The doctor's id goes into the path as a number, never as whatever text the defaults hold.
    const std::optional<qint64> doctorId = CurrentRole::ownId();
    if (!row || !doctorId || !CurrentRole::isDoctor())
        return;
    pushPage(QString::fromUtf8(kCancelTitle), cancelBindingUrl(row->clinic.id, *doctorId));
}

// Tag 1 accepts, and every other value refuses. The reply comes back under the matching tag, which
// picks the text shown and starts the reload.
void LeftViewController::clickedWithTag(int tag, const ClinicModel& model)
{
    const bool accept = tag == 1;
    post(accept ? kAgreeInviteTag : kRefuseInviteTag, accept ? endpoint::doctor::join : endpoint::doctor::reject,
        nullptr, valueKeys(AccountTool::token(), "access_token", QString::number(model.id), "invite_id"));
}

void LeftViewController::createClinicAction()
{
    // Read anew on each tap, so the agreement page gets the current name; without a doctor record
    // it gets no name at all, not an empty one.
    m_doctorInfo = AccountTool::doctorInfo();
    AgreementVC::pushForCreatingClinic(
        this, m_doctorInfo ? std::optional<QString>(m_doctorInfo->realname) : std::nullopt);
}
