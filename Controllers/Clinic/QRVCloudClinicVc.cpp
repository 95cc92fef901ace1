/*
 * Runs the clinic tab: a header row for the clinic, a bar that switches between doctors and
 * services, and the chosen list below. headerRereshing sends three requests for one clinic id, and
 * onRequestFinished stores each answer and reloads the table, which stays empty until both the
 * clinic and its doctors have arrived. A separate request for the manager's clinics decides the
 * default clinic and draws the left button. Notifications from other screens change the default
 * clinic or just refetch. Pages are opened through makers registered from outside, except the
 * service page, which is built here.
 */
#include "Controllers/Clinic/QRVCloudClinicVc.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/QRVClinicServeCheckCell.h"
#include "Controllers/Clinic/QRVCloudClinicHeaderCell.h"
#include "Controllers/Clinic/QRVDoctorCell.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Services/ClinicServerVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Services/ServiceKind.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"
#include "Session/AccountTool.h"
#include "Session/KeyAchiveIDTool.h"

namespace cloud_clinic_vc {

// Callbacks that build the pages this screen pushes. An unset one is an empty std::function, which
// the callers test before use, so the tap then does nothing.
struct Makers {
    QRVCloudClinicVc::ClinicPageMaker clinicPage;
    QRVCloudClinicVc::DoctorPageMaker doctorPage;
    QRVCloudClinicVc::AddDoctorMaker addDoctor;
};

Makers& makers()
{
    // One set serves all instances of the screen. It is created on first use, so a maker can be
    // registered before any screen exists.
    static Makers all;
    return all;
}

int countsOf(const ClinicModel& c)
{
    return c.messagecount + c.ordercount + c.waitservicecount;
}

template <class T> std::shared_ptr<T> recordOf(const QVariant& value)
{
    // A variant holding some other type yields a default-constructed BaseInfoPtr here rather than
    // an error.
    return record_cast<T>(value.value<BaseInfoPtr>());
}

template <class T> QList<T> valuesOf(const RecordList& rows)
{
    // Copies the records out of their shared pointers, so the screen's lists do not change when
    // someone else edits a record.
    QList<T> values;
    for (const auto& row : records_cast<T>(rows))
        values.push_back(*row);
    return values;
}

} // namespace cloud_clinic_vc

void QRVCloudClinicVc::setClinicPageMaker(ClinicPageMaker maker)
{
    cloud_clinic_vc::makers().clinicPage = std::move(maker);
}

void QRVCloudClinicVc::setDoctorPageMaker(DoctorPageMaker maker)
{
    cloud_clinic_vc::makers().doctorPage = std::move(maker);
}

void QRVCloudClinicVc::setAddDoctorMaker(AddDoctorMaker maker)
{
    cloud_clinic_vc::makers().addDoctor = std::move(maker);
}

const QRVCloudClinicVc::ClinicPageMaker& QRVCloudClinicVc::clinicPageMaker()
{
    return cloud_clinic_vc::makers().clinicPage;
}

const QRVCloudClinicVc::DoctorPageMaker& QRVCloudClinicVc::doctorPageMaker()
{
    return cloud_clinic_vc::makers().doctorPage;
}

const QRVCloudClinicVc::AddDoctorMaker& QRVCloudClinicVc::addDoctorMaker()
{
    return cloud_clinic_vc::makers().addDoctor;
}

QRVCloudClinicVc::QRVCloudClinicVc(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QString::fromUtf8(kTitle));
}

QRVCloudClinicVc::~QRVCloudClinicVc()
{
    // The observers below capture this, so they must be gone before the object is.
    platform::Services::notifications().removeObserver(this);
}

void QRVCloudClinicVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto& center = platform::Services::notifications();
    // These two only refetch. They leave m_deFaultClinModel alone, so the same choice of clinic id
    // applies as before.
    for (const char* name : { "changeDocInfo", "changeClinic" })
        center.addObserver(name, this, [this](const platform::Notification&) { headerRereshing(); });
    center.addObserver(k_Notyfication_packup, this, [this](const platform::Notification& n) { packup(n.object); });
    center.addObserver(k_Notyfication_Back_To_OrderList, this,
        [this](const platform::Notification& n) { backToServer(n.object, n.userInfo); });
    setSubViewExternNone();
    m_choose = 0;
    setCustomLabP(QString::fromUtf8(kTitle));
    setNaviBarButtonItemImage(
        QString(), 0, 0, 80, 44, QString::fromUtf8(kAddDoctorTitle), [this] { addDoctor(); }, QStringLiteral("right"),
        Palette::kWhite);
    fillBackground(this, AppStyle::kBackground);

    const QSize screen = platform::MainScreen::main().bounds();
    m_table = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_table->setGeometry(0, 0, screen.width(), screen.height() - kBarsHeight);
    m_table->setBackgroundColor(AppStyle::kBackground);
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_table->registerCell(
        QString::fromLatin1(QRVCloudClinicHeaderCell::kReuseIdentifier), [] { return new QRVCloudClinicHeaderCell; });
    m_table->registerCell(QString::fromLatin1(QRVDoctorCell::kReuseIdentifier), [] { return new QRVDoctorCell; });
    m_table->registerCell(
        QString::fromLatin1(QRVClinicServeCheckCell::kReuseIdentifier), [] { return new QRVClinicServeCheckCell; });
    // Has to exist before the table gets its delegate, because heightForFooterInSection uses it
    // without a check.
    m_promptView = new QRVPromptView(this);
    m_promptView->hide();
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_header = new platform::RefreshHeader(m_table, [this] { headerRereshing(); });
    m_header->beginRefreshing();
}

void QRVCloudClinicVc::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    // Fetches on each appearance, so changes made on a pushed page show up on return.
    headerRereshing();
    managerPreClinicList();
    showTabbar();
}

QWidget* QRVCloudClinicVc::leftButton() const
{
    return const_cast<QRVCloudClinicVc*>(this)->navigationItem()->leftBarButtonItem();
}

QWidget* QRVCloudClinicVc::rightButton() const
{
    return const_cast<QRVCloudClinicVc*>(this)->navigationItem()->rightBarButtonItem();
}

QRVClinicBarView* QRVCloudClinicVc::barHeaderView()
{
    // Built once and kept, so the chosen button survives table reloads. It stays hidden until the
    // table asks for it as a section header.
    if (!m_bar) {
        m_bar = new QRVClinicBarView(QRect(0, 0, platform::MainScreen::main().width(), kBarHeight), this);
        m_bar->hide();
        // The block holds a guarded pointer, so a tap that comes after the screen is destroyed
        // does nothing.
        QPointer<QRVCloudClinicVc> self(this);
        m_bar->setBtnSelectedIndexBlock([self](int index) {
            if (!self)
                return;
            // Any index but 0 counts as services, which keeps m_choose to 0 or 1. Switching needs
            // no request, since both lists are already held.
            self->m_choose = index == 0 ? 0 : 1;
            self->dataChanged();
        });
    }
    return m_bar;
}

std::optional<QString> QRVCloudClinicVc::listClinicId() const
{
    // The clinic chosen in this screen wins over the stored id. With neither, the result is empty
    // rather than an empty string, so callers can tell that no clinic is known.
    if (m_deFaultClinModel)
        return QString::number(m_deFaultClinModel->id);
    platform::UserDefaults& defaults = platform::Services::defaults();
    const QString key = QString::fromLatin1(SessionKeys::clinic_ID);
    if (!defaults.contains(key))
        return std::nullopt;
    return defaults.stringForKey(key);
}

void QRVCloudClinicVc::headerRereshing()
{
    const std::optional<QString> id = listClinicId();
    // Noted before the requests go out, because sendForClinic compares each answer's id with it.
    // All three requests share the one id read above.
    m_askedClinicId = id;
    sendForClinic(kClinicTag, endpoint::clinic::info, RecordClass::of<ClinicModel>(), id);
    sendForClinic(kDoctorTag, endpoint::clinic::doctor::list, RecordClass::of<DoctorInfoModel>(), id);
    sendForClinic(kClinicServeTag, endpoint::clinic::service::list, RecordClass::of<ClinicServeModel>(), id);
}

void QRVCloudClinicVc::sendForClinic(
    const char* tag, QLatin1StringView path, const RecordClass* cls, const std::optional<QString>& id)
{
    // As postWithNoHud, but the answer knows which clinic it was asked for.
    const platform::Retained<QRVCloudClinicVc> screen(this);
    const QString name = QString::fromLatin1(tag);
    BaseRequest::shared().execute(path, valueKeys(AccountTool::token(), "access_token", id, "clinic_id"), cls,
        [screen, name, id](const BaseInfoPtr& result, int status, const std::optional<QString>& msg,
            const std::optional<QJsonObject>& answer, const std::optional<RecordList>& list) {
            // Two absent ids compare equal, so answers to requests made without a clinic still
            // pass. A dropped answer also skips the end of refreshing, which is left to the
            // answers of the newer round.
            QRVCloudClinicVc* self = screen.get();
            // After a switch, a late answer for the former clinic would show under the new one.
            if (!self || id != self->m_askedClinicId)
                return;
            self->onRequestFinished(name, result, status, msg, answer, list);
        });
}

void QRVCloudClinicVc::managerPreClinicList()
{
    // Not bound to a clinic id, so it does not go through sendForClinic and its answer is accepted
    // after a switch too.
    postWithNoHud(kClinicListTag, endpoint::manager::clinicList, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void QRVCloudClinicVc::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    // The message is taken from msg, then from the record's error description, then from a fixed
    // text, the first that is not empty. A status other than 400 and 200 shows no message but
    // still reaches the reload at the end.
    if (status == 400) {
        if (msg && !msg->isEmpty())
            showMbHudWithInfo(*msg);
        else if (response && response->error && !response->error->description.isEmpty())
            showMbHudWithInfo(response->error->description);
        else
            showMbHudWithInfo(kFailureText);
    } else if (status == 200) {
        if (tag == QLatin1String(kClinicTag)) {
            if (auto clinic = record_cast<ClinicModel>(response)) {
                // Stores a fresh copy, so pages that were given the former record keep it
                // unchanged.
                m_clinicInfoModel = std::make_shared<ClinicModel>(*clinic);
                // Asks for the clinics again to renew the counters behind the left button. This
                // cannot loop, as handling the list's answer sends no request.
                managerPreClinicList();
            }
        } else if (tag == QLatin1String(kDoctorTag)) {
            // A missing list becomes an empty one. That differs from an unset m_clinicDocArr,
            // which keeps the whole table empty.
            m_clinicDocArr = cloud_clinic_vc::valuesOf<DoctorInfoModel>(dataList.value_or(RecordList()));
        } else if (tag == QLatin1String(kClinicServeTag)) {
            takeServices(dataList.value_or(RecordList()));
        } else if (tag == QLatin1String(kAddClinicServeTag)) {
            // Routed once, whatever the answer's off_public says: no create can follow a create.
            if (auto service = record_cast<ClinicServeModel>(response))
                openServicePage(*service);
        } else if (tag == QLatin1String(kClinicListTag)) {
            // An empty answer keeps the earlier clinics and the default clinic.
            if (dataList && !dataList->isEmpty())
                chooseClinic(*dataList);
        }
    }
    dataChanged();
    if (m_header)
        m_header->endRefreshing();
}

void QRVCloudClinicVc::takeServices(const RecordList& rows)
{
    // Both halves are rebuilt from scratch and keep the server's order: online values 1, 0, 2 put
    // the first and third service in m_online and the second in m_offline.
    m_clinicServeArray = cloud_clinic_vc::valuesOf<ClinicServeModel>(rows);
    m_online.clear();
    m_offline.clear();
    // Any state but 0 is online, as the services' own pages read it; a service listed nowhere could
    // never be taken offline.
    for (const ClinicServeModel& service : m_clinicServeArray)
        (service.online == 0 ? m_offline : m_online).push_back(service);
}

void QRVCloudClinicVc::chooseClinic(const RecordList& rows)
{
    m_stateList = rows;
    const QList<std::shared_ptr<ClinicModel>> clinics = records_cast<ClinicModel>(rows);
    // takeFirst and the code at the end call first(), which needs a non-empty list.
    if (clinics.isEmpty())
        return;
    const auto takeFirst = [this, &clinics] {
        m_deFaultClinModel = clinics.first();
        platform::UserDefaults& defaults = platform::Services::defaults();
        defaults.setObject(K_PreView_ClincID, QString::number(m_deFaultClinModel->id));
        defaults.synchronize();
        redrawLeftButton();
    };
    // An archived clinic is looked up by id: with 7 archived and rows 3, 7, 9, the second row
    // becomes the default. If it is not listed, the present default stays, and the first row is
    // taken only when there is none.
    if (const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(false)) {
        for (const auto& row : clinics)
            if (row->id == archived->id) {
                // The list's row, with its fresh counters.
                m_deFaultClinModel = row;
                redrawLeftButton();
                break;
            }
        if (!m_deFaultClinModel)
            takeFirst();
        return;
    }
    // Without an archived clinic the first row becomes the default. Its id is written to the
    // defaults only if no clinic was set before.
    if (!m_deFaultClinModel)
        takeFirst();
    m_deFaultClinModel = clinics.first();
    redrawLeftButton();
}

void QRVCloudClinicVc::redrawLeftButton()
{
    // Only managers get this button, and only once both the list and a default clinic are known.
    if (CurrentRole::personType() != QLatin1String(SessionKeys::manager) || !m_stateList || !m_deFaultClinModel)
        return;
    // The dot stands for all listed clinics, not just the current one: counters of 0 for the
    // current clinic and 2 for another still show it.
    bool dot = false;
    for (const auto& clinic : records_cast<ClinicModel>(*m_stateList))
        dot = dot || cloud_clinic_vc::countsOf(*clinic) >= 1;
    navigationItem()->setLeftBarButtonItem(Global::navBarLeftBtnBackWith(
        this, [this] { doLeftAc(); }, Global::clinicTitle(m_deFaultClinModel->name),
        dot ? QString::fromLatin1(kDotImage) : QString()));
}

void QRVCloudClinicVc::doLeftAc()
{
    if (platform::DrawerController* drawer = drawerController()) {
        drawer->setShowsShadow(false);
        drawer->toggleLeftDrawer(true);
    }
}

void QRVCloudClinicVc::packup(const QVariant& object)
{
    // Set before refetching, because headerRereshing reads its id from here. If no clinic comes
    // out of the object, the pointer is null and listClinicId falls back on the stored id.
    m_deFaultClinModel = cloud_clinic_vc::recordOf<ClinicModel>(object);
    headerRereshing();
    managerPreClinicList();
}

void QRVCloudClinicVc::backToServer(const QVariant& object, const QVariantMap& userInfo)
{
    // The clinic comes from the userInfo entry when there is any userInfo, and otherwise from the
    // notification's object.
    m_deFaultClinModel = cloud_clinic_vc::recordOf<ClinicModel>(
        userInfo.isEmpty() ? object : userInfo.value(QString::fromLatin1(BackToOrderList::model)));
    headerRereshing();
    managerPreClinicList();
}

void QRVCloudClinicVc::addDoctor()
{
    const AddDoctorMaker& maker = addDoctorMaker();
    platform::NavigationController* nav = navigationController();
    if (!maker || !nav)
        return;
    // The clinic passed on is null until the first clinic answer has arrived. A maker may also
    // return null, and then nothing is pushed.
    if (platform::ViewController* screen = maker(m_clinicInfoModel))
        nav->pushViewController(screen, true);
}

void QRVCloudClinicVc::pushToVcWith(const ClinicServeModel& service)
{
    // Such a service is first created for the clinic, and the page opens later from the answer in
    // onRequestFinished. A failed create therefore opens no page.
    if (service.off_public == 1) {
        post(kAddClinicServeTag, endpoint::clinic::service::create, RecordClass::of<ClinicServeModel>(),
            valueKeys(AccountTool::token(), "access_token", service.clinic_id, "clinic_id", service.service_id,
                "service_id"));
        return;
    }
    openServicePage(service);
}

void QRVCloudClinicVc::openServicePage(const ClinicServeModel& service)
{
    // Only appointment services have a page here, so a tap on any other kind ends without effect.
    if (service.service_id != ServiceKind::Appointment)
        return;
    platform::NavigationController* nav = navigationController();
    if (!nav)
        return;
    auto* page = new ClinicServerVC;
    // The page gets its own copy of the service but shares the clinic record with this screen.
    page->setClinicServeModel(std::make_shared<ClinicServeModel>(service));
    page->setClinicModel(m_clinicInfoModel);
    page->setType(kServicePageType);
    nav->pushViewController(page, true);
}

void QRVCloudClinicVc::dataChanged()
{
    // Cached heights belong to the old rows, so they are dropped before the reload asks for
    // heights again.
    m_heightCache.invalidate();
    if (m_table)
        m_table->reloadData();
}

const QList<ClinicServeModel>& QRVCloudClinicVc::servicesOf(int section) const
{
    // Section 2 shows the online services if there are any, otherwise the offline ones move up
    // into it. With 2 online and 3 offline, sections 2 and 3 hold 2 and 3 rows; with none online,
    // section 2 holds the 3.
    if (section == 2 && !m_online.isEmpty())
        return m_online;
    return m_offline;
}

int QRVCloudClinicVc::numberOfSectionsInTableView(platform::TableView*)
{
    // Also protects the methods below that dereference m_clinicInfoModel unchecked, since no
    // section exists until both answers are in.
    if (!m_clinicInfoModel || !m_clinicDocArr)
        return 0;
    // Clinic, bar and one list make three sections; a fourth is needed only when online and
    // offline services both have rows to show.
    return m_choose == 1 && showsBothServiceLists() ? 4 : 3;
}

int QRVCloudClinicVc::numberOfRowsInSection(platform::TableView*, int section)
{
    switch (section) {
    case 0:
        return 1;
    case 1:
        // The bar is this section's header, so the section itself has no rows.
        return 0;
    default:
        if (m_choose == 0)
            return section == 2 && m_clinicDocArr ? int(m_clinicDocArr->size()) : 0;
        return int(servicesOf(section).size());
    }
}

platform::TableViewCell* QRVCloudClinicVc::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        auto* cell = tableView->dequeue<QRVCloudClinicHeaderCell>(indexPath);
        cell->setClinicModel(*m_clinicInfoModel);
        return cell;
    }
    // With doctors chosen only section 2 has rows, so the section number need not be checked here.
    if (m_choose == 0) {
        auto* cell = tableView->dequeue<QRVDoctorCell>(indexPath);
        cell->setDoctorInfoModel((*m_clinicDocArr)[indexPath.row]);
        return cell;
    }
    auto* cell = tableView->dequeue<QRVClinicServeCheckCell>(indexPath);
    cell->setClinicServeModel(servicesOf(indexPath.section)[indexPath.row]);
    return cell;
}

int QRVCloudClinicVc::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Each row kind is measured by a template of its own, filled with exactly what the row shows.
    if (indexPath.section == 0) {
        if (!m_headerTemplate) {
            m_headerTemplate = new QRVCloudClinicHeaderCell(this);
            m_headerTemplate->hide();
        }
        return m_heightCache.heightForIndexPath(
            indexPath, m_headerTemplate, tableView->width(), [this](platform::TableViewCell*) {
                m_headerTemplate->setClinicModel(*m_clinicInfoModel);
                return m_headerTemplate->fittedHeight();
            });
    }
    if (m_choose == 0) {
        if (!m_doctorTemplate) {
            m_doctorTemplate = new QRVDoctorCell(this);
            m_doctorTemplate->hide();
        }
        // The closure captures indexPath by reference, so it may run only during this call and
        // must not be kept.
        return m_heightCache.heightForIndexPath(
            indexPath, m_doctorTemplate, tableView->width(), [this, &indexPath](platform::TableViewCell*) {
                m_doctorTemplate->setDoctorInfoModel((*m_clinicDocArr)[indexPath.row]);
                return m_doctorTemplate->fittedHeight();
            });
    }
    if (!m_serviceTemplate) {
        m_serviceTemplate = new QRVClinicServeCheckCell(this);
        m_serviceTemplate->hide();
    }
    return m_heightCache.heightForIndexPath(
        indexPath, m_serviceTemplate, tableView->width(), [this, &indexPath](platform::TableViewCell*) {
            m_serviceTemplate->setClinicServeModel(servicesOf(indexPath.section)[indexPath.row]);
            return m_serviceTemplate->fittedHeight();
        });
}

int QRVCloudClinicVc::heightForHeaderInSection(platform::TableView*, int section)
{
    if (section == 1)
        return kBarHeight;
    if (section >= 2 && m_choose == 1)
        return kServicesHeaderHeight;
    return 0;
}

int QRVCloudClinicVc::heightForFooterInSection(platform::TableView*, int section)
{
    if (section != 0)
        return kSectionFooterHeight;
    // The prompt view works out its own height from the clinic and doctors. viewForFooterInSection
    // passes the same arguments, so the reserved space matches what is shown.
    return int(
        m_promptView->judgementWithClinic(*m_clinicInfoModel, m_clinicDocArr.value_or(QList<DoctorInfoModel>())));
}

QWidget* QRVCloudClinicVc::viewForHeaderInSection(platform::TableView* tableView, int section)
{
    if (section == 1) {
        QRVClinicBarView* bar = barHeaderView();
        // The bar is reused, so its counts are written anew each time the table asks for it. A
        // doctor list that has not arrived counts as 0.
        bar->setDocStr(QStringLiteral("医生(%1人)").arg(m_clinicDocArr ? m_clinicDocArr->size() : 0));
        bar->setServeStr(QStringLiteral("服务(%1项)").arg(m_clinicServeArray.size()));
        return bar;
    }
    if (section >= 2 && m_choose == 1) {
        // The same test as in servicesOf. The two must change together, or a title would stand
        // over the wrong list.
        const bool online = section == 2 && !m_online.isEmpty();
        return headerViewWithTitile(QString::fromUtf8(online ? kOnlineTitle : kOfflineTitle), tableView->width());
    }
    return nullptr;
}

QWidget* QRVCloudClinicVc::viewForFooterInSection(platform::TableView*, int section)
{
    if (section != 0)
        return nullptr;
    m_promptView->judgementWithClinic(*m_clinicInfoModel, m_clinicDocArr.value_or(QList<DoctorInfoModel>()));
    return m_promptView;
}

QWidget* QRVCloudClinicVc::headerViewWithTitile(const QString& title, int width)
{
    auto* header = new QWidget;
    header->resize(width, kServicesHeaderHeight);
    header->setAutoFillBackground(true);
    fillBackground(header, Palette::kWhite);
    plainLabel(header, title, ClinicStyle::kGreenCaption, QRect(10, 0, width - 20, kServicesHeaderHeight));
    // The line lies on the band's last point: the band is exactly 40 high.
    auto* line = new QWidget(header);
    line->setGeometry(0, kServicesHeaderHeight - 1, width, 1);
    fillBackground(line, AppStyle::kGreen);
    return header;
}

void QRVCloudClinicVc::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // May be null, so each branch checks it before pushing.
    platform::NavigationController* nav = navigationController();
    if (indexPath.section == 0) {
        const ClinicPageMaker& maker = clinicPageMaker();
        if (maker && nav)
            if (platform::ViewController* screen
                = maker(m_clinicInfoModel, m_clinicDocArr.value_or(QList<DoctorInfoModel>())))
                nav->pushViewController(screen, true);
        return;
    }
    if (m_choose == 0) {
        // Guards against a row that the list no longer has, for example after an answer brought a
        // shorter one.
        if (!m_clinicDocArr || indexPath.row < 0 || indexPath.row >= m_clinicDocArr->size())
            return;
        const DoctorInfoModel& doctor = (*m_clinicDocArr)[indexPath.row];
        const DoctorPageMaker& maker = doctorPageMaker();
        if (!maker || !nav)
            return;
        // The page is chosen by the doctor's state and receives a copy of the record, so its edits
        // do not reach this list.
        if (platform::ViewController* screen
            = maker(doctor.state, std::make_shared<DoctorInfoModel>(doctor), m_clinicInfoModel)) {
            // Set before the push, so that the bar is already marked as hidden when the page comes
            // in. viewWillAppear shows it again on return.
            screen->setHidesBottomBarWhenPushed(true);
            nav->pushViewController(screen, true);
        }
        return;
    }
    // A reference into the held lists, so the row is checked against the same list that the table
    // showed for this section.
    const QList<ClinicServeModel>& rows = servicesOf(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= rows.size())
        return;
    pushToVcWith(rows[indexPath.row]);
}
