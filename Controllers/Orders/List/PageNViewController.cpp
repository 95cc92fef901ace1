/*
 * Loads, pages and shows the orders of one state as a table with a section per order. Each request
 * goes out under a tag, and onRequestFinished decides by that tag whether the answer supplies a
 * doctor's clinic, replaces the list or extends it. takePage turns an answer into m_dataList and
 * the paging state, and the table callbacks read sections, heights and cells from that list. A tap
 * is resolved in two steps: rowTarget picks the kind of screen, then the shared maker table builds
 * it. Doctors and managers use different endpoints, chosen by isDoctor when a request is made.
 */
#include "Controllers/Orders/List/PageNViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Orders/Detail/OrderDetail.h"
#include "Controllers/Orders/Detail/VideoAudioOrderDetailVC.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Orders/List/QRVAudioVideoCell.h"
#include "Controllers/Orders/List/QRVOrderCell.h"
#include "Controllers/Orders/Referral/ReferralOrderVC.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/BindingState.h"
#include "Models/Orders/OrderItemType.h"
#include "Models/Orders/OrderListState.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <map>

using platform::Services;

namespace {

// One table serves all pages. As a function-local static it is built on first use, so
// setScreenMaker can be called at any point of start-up without depending on the initialization
// order of other sources.
std::map<PageNViewController::RowTarget, PageNViewController::ScreenMaker>& screenMakers()
{
    static std::map<PageNViewController::RowTarget, PageNViewController::ScreenMaker> makers {
        { PageNViewController::RowTarget::AppointmentDetail,
            [](const OrderModel& order, int) -> platform::ViewController* {
                auto* detail = new OrderDetail;
                detail->setOrderId(order.id);
                return detail;
            } },
        { PageNViewController::RowTarget::CallDetail,
            [](const OrderModel& order, int identy) -> platform::ViewController* {
                auto* detail = new VideoAudioOrderDetailVC;
                detail->setOrderType(identy);
                detail->setOrderModel(order);
                return detail;
            } },
        { PageNViewController::RowTarget::ReferralOrder,
            [](const OrderModel& order, int) -> platform::ViewController* {
                auto* referral = new ReferralOrderVC;
                referral->setRtype(ReferralOrderVC::kExistingOrder);
                // rowTarget gives ReferralOrder only for an order with a first item, so the empty
                // id is just a guard for a direct call of the maker.
                referral->setOrderID(order.firstItem() ? order.firstItem()->order_id : QString());
                return referral;
            } },
    };
    return makers;
}

// A variant holding something other than a BaseInfoPtr yields a default-constructed pointer here,
// not an error.
template <class T> std::shared_ptr<T> pageRecordOf(const QVariant& value)
{
    return record_cast<T>(value.value<BaseInfoPtr>());
}

} // namespace

void PageNViewController::setScreenMaker(RowTarget target, ScreenMaker maker)
{
    // Replaces the maker already there or adds a new entry, as for Chat, which has none in the
    // initial table. Storing an empty function switches a target off, because
    // didSelectRowAtIndexPath tests the maker before calling it.
    screenMakers()[target] = std::move(maker);
}

PageNViewController::PageNViewController(int index, QWidget* parent)
    : BaseViewController(parent)
    , m_identy(index + 1)
{
    auto& center = Services::notifications();
    center.addObserver(k_Notyfication_Screening, this,
        [this](const platform::Notification& n) { refreshTabMenu(pageRecordOf<ScreeningModel>(n.object)); });
    center.addObserver(k_Notyfication_Back_To_OrderList, this, [this](const platform::Notification& n) {
        // The clinic can arrive in two places. A non-empty userInfo takes precedence, and the
        // notification's object is read only when userInfo is empty.
        const QVariant model
            = n.userInfo.isEmpty() ? n.object : n.userInfo.value(QString::fromLatin1(BackToOrderList::model));
        refreshOrderList(pageRecordOf<ClinicModel>(model));
    });
}

PageNViewController::~PageNViewController()
{
    // The observers capture a bare this, so they must be gone before the page is; a later
    // notification would otherwise call into a destroyed object.
    Services::notifications().removeObserver(this);
}

bool PageNViewController::isDoctor() const
{
    return CurrentRole::personType() == QLatin1String(SessionKeys::doctor);
}

void PageNViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setExtendsUnderTopBar(false);
    const QSize screen = platform::MainScreen::main().bounds();
    // The three bars take 49 + 40 + 64 = 153, so a screen 667 high leaves 514 for the table. The
    // empty view below uses the same height to cover it exactly.
    const int tableHeight = screen.height() - kTabBarHeight - kTabStripHeight - kNavigationBarHeight;
    m_baseTable = new platform::TableView(platform::TableView::Style::Plain, this);
    m_baseTable->setGeometry(0, 0, screen.width(), tableHeight);

    m_smileView = SmileView::smileWithSmileImg(QStringLiteral("expression"), QString::fromUtf8(kEmptyText),
        QRect(0, 0, screen.width(), tableHeight), m_baseTable);
    // Starts hidden because an empty list means nothing until an answer has come;
    // onRequestFinished decides then.
    m_smileView->hide();

    m_baseTable->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    m_baseTable->setBackgroundColor(AppStyle::kBackground);
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    m_baseTable->setScrollEnabled(true);
    m_baseTable->registerCell(QString::fromLatin1(QRVOrderCell::kReuseIdentifier), [] { return new QRVOrderCell; });
    m_baseTable->registerCell(
        QString::fromLatin1(QRVAudioVideoCell::kReuseIdentifier), [] { return new QRVAudioVideoCell; });
    m_pages.addHeader(m_baseTable, [this] { loadFirstPage(); });
}

void PageNViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    loadFirstPage();
}

// A doctor's refresh takes two requests: the invites come first, and onRequestFinished sends the
// order request once they have arrived. A manager's list is asked for directly. The invites name
// ClinicModel as their record class and are read from dataList, while the order requests pass
// nullptr and takePage parses their rows itself.
void PageNViewController::loadFirstPage()
{
    if (isDoctor()) {
        postWithNoHud(kDocPreInvites, endpoint::doctor::invites, RecordClass::of<ClinicModel>(),
            valueKeys(AccountTool::token(), "access_token"));
        return;
    }
    sendManagerList(QString::fromLatin1(kManagerOrderList), true, 1);
}

// Values come before their keys in valueKeys, so a new parameter must be added as a value and key
// pair in that order. Without a chosen clinic the request carries clinic_id 0.
void PageNViewController::sendDoctorList(const QString& tag, int pageIndex)
{
    // The whole id: a clinic id past 2^31 reaches the service as it is.
    const qint64 clinicId = m_deFaultClinModel ? m_deFaultClinModel->clinic.id : 0;
    postWithNoHud(tag, endpoint::order::doctor::list, nullptr,
        valueKeys(AccountTool::token(), "access_token", QString::number(pageIndex), "page_index",
            QString::fromLatin1(kPageSize), "page_size", QString::number(m_identy), "state", QString::number(clinicId),
            "clinic_id"));
}

// The clinic comes from the stored session value here, not from m_deFaultClinModel, which only the
// doctor's request reads. With a filter the chosen doctor and type are sent; without one,
// doctor_id is left out and type is "0". Page, size and state are the same in both branches.
void PageNViewController::sendManagerList(const QString& tag, bool withFilter, int pageIndex)
{
    const QVariant clinicId = Services::defaults().objectForKey(SessionKeys::clinic_ID);
    // A missing and an empty stored id are treated alike: both become nullopt, so an empty string
    // is not passed on as a clinic id.
    const std::optional<QVariant> clinic
        = clinicId.isValid() && !clinicId.toString().isEmpty() ? std::optional<QVariant>(clinicId) : std::nullopt;
    RequestParams params = valueKeys(AccountTool::token(), "access_token");
    if (withFilter && m_screeningModel) {
        params.add(QStringLiteral("doctor_id"), QVariant(m_screeningModel->id));
        params.add(QStringLiteral("page_index"), QString::number(pageIndex));
        params.add(QStringLiteral("page_size"), QString::fromLatin1(kPageSize));
        params.add(QStringLiteral("state"), QString::number(m_identy));
        params.add(QStringLiteral("type"), QVariant(m_screeningModel->type));
    } else {
        params.add(QStringLiteral("page_index"), QString::number(pageIndex));
        params.add(QStringLiteral("page_size"), QString::fromLatin1(kPageSize));
        params.add(QStringLiteral("state"), QString::number(m_identy));
        params.add(QStringLiteral("type"), QStringLiteral("0"));
    }
    params.add(QStringLiteral("clinic_id"), clinic);
    postWithNoHud(tag, endpoint::order::clinic::clinicList, nullptr, params);
}

// A null model clears the filter, since sendManagerList then takes its unfiltered branch even with
// withFilter set. The tag makes the answer replace the list instead of extending it.
void PageNViewController::refreshTabMenu(const std::shared_ptr<ScreeningModel>& model)
{
    m_screeningModel = model;
    sendManagerList(QString::fromLatin1(kManagerOrderList), true, 1);
}

void PageNViewController::refreshOrderList(const std::shared_ptr<ClinicModel>& clinic)
{
    // Once set here, the clinic survives later refreshes: the invites answer picks one only while
    // this pointer is null. A null clinic therefore hands the choice back to the next invites
    // answer.
    m_deFaultClinModel = clinic;
    if (isDoctor())
        sendDoctorList(QString::fromLatin1(kBackOrderList), 1);
    else
        sendManagerList(QString::fromLatin1(kManagerOrderList), false, 1);
}

void PageNViewController::loadMore()
{
    // An empty result means there is no further page, so the footer is closed without a request.
    // Otherwise the answer comes back under kUporderList, the one tag whose rows are appended.
    const std::optional<int> next = m_pages.nextPage();
    if (!next) {
        m_pages.endWithNoMoreData();
        return;
    }
    if (isDoctor())
        sendDoctorList(QString::fromLatin1(kUporderList), *next);
    else
        sendManagerList(QString::fromLatin1(kUporderList), true, *next);
}

// Reads the paging numbers and the rows from the same answer, so both describe the same page. A
// missing "list" reads as an empty array and adds no orders.
void PageNViewController::takePage(const QJsonObject& data, bool append)
{
    m_pages.take(data);
    const RecordList list
        = BaseInfo::getListByJSONModel(data.value(QStringLiteral("list")).toArray(), RecordClass::of<OrderModel>());
    if (!append) {
        m_dataList.clear();
        // Heights are cached by index path, and after a replacement the same section may hold a
        // different order. An appended page leaves earlier sections where they were, so their
        // heights remain valid.
        m_heightCache.invalidate();
    }
    for (const auto& order : records_cast<OrderModel>(list))
        m_dataList.push_back(*order);
}

void PageNViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>& dataList)
{
    // Without a result, data is an empty object, so the branches below need no null check of their
    // own.
    const QJsonObject data = result ? result->value(QStringLiteral("data")).toObject() : QJsonObject();
    if (tag == QLatin1String(kDocPreInvites)) {
        if (status == 200 && dataList && !dataList->isEmpty()) {
            // A clinic chosen earlier is kept; otherwise the first bound one in the answer wins.
            // With rows unbound, bound, bound, the second is taken. If none is bound the order
            // request still goes out, with clinic id 0.
            if (!m_deFaultClinModel) {
                for (const auto& row : records_cast<ClinicModel>(*dataList)) {
                    if (row->state == BindingState::Bound) {
                        m_deFaultClinModel = row;
                        break;
                    }
                }
            }
            sendDoctorList(QString::fromLatin1(kOrderList), 1);
        }
    } else if (tag == QLatin1String(kOrderList) || tag == QLatin1String(kBackOrderList)
        || tag == QLatin1String(kManagerOrderList)) {
        if (status == 200) {
            // Must precede the reload at the end: numberOfSectionsInTableView reports 0 until this
            // flag is set, so the new orders would stay invisible.
            setIsRequestBack(true);
            takePage(data, false);
            // A single page needs no load-more footer, and only then is the list checked for being
            // empty. With two or more pages the footer is attached and the empty view goes away.
            if (m_pages.pagecount() < 2) {
                m_smileView->setVisible(m_dataList.isEmpty());
            } else {
                m_pages.addFooter(m_baseTable, [this] { loadMore(); });
                m_smileView->hide();
            }
        } else {
            // m_dataList is left untouched on failure, so orders loaded earlier stay on screen
            // under the message.
            showMbHudWithInfo(kFailureText);
        }
    } else if (tag == QLatin1String(kUporderList)) {
        if (status == 200) {
            // Taken before takePage appends, because afterwards the boundary between old and new
            // orders can no longer be read from the list.
            const int shown = int(m_dataList.size());
            takePage(data, true);
            showOrdersFrom(shown);
        }
        m_pages.endFooter();
        m_pages.endHeader();
        // Leaves before the full reload below, which would undo the saving of inserting just the
        // new sections. Both refresh controls are ended first, on failure too.
        return;
    }
    if (m_baseTable)
        m_baseTable->reloadData();
    // Reached after failures as well, so a failed refresh does not leave the pull header in its
    // loading state.
    m_pages.endHeader();
}

// Runs after takePage, since the data source must already report the larger count when sections
// are inserted. With 10 orders shown and 10 more received, first is 10 and count 20: sections 10
// to 19 are inserted and section 9 is reloaded. An empty page changes nothing.
void PageNViewController::showOrdersFrom(int first)
{
    const int count = int(m_dataList.size());
    if (!m_baseTable || count == first)
        return;
    // The orders already on the list stay as they are laid out: a page costs the same at its end
    // whatever the list's length.
    QList<int> added;
    added.reserve(count - first);
    for (int section = first; section < count; ++section)
        added << section;
    m_baseTable->insertSections(added);
    // The order that was last gains the spacing under it.
    if (first > 0)
        m_baseTable->reloadSections({ first - 1 });
}

// Only the first item counts, whatever else the order holds, and the result depends on nothing but
// the arguments. For example, a paid consultation in ToServe with a messaging name gives Chat to a
// logged-in doctor, but None to a manager or to a doctor who is not logged in.
PageNViewController::RowTarget PageNViewController::rowTarget(
    const OrderModel& order, qint64 identy, bool isDoctor, bool loggedInToMessaging)
{
    const Order_item* item = order.firstItem();
    if (!item)
        return RowTarget::None;
    switch (item->type) {
    case OrderItemType::Appointment:
        return RowTarget::AppointmentDetail;
    case OrderItemType::Consultation:
        // The chat answers a consultation only once it is paid, and only the doctor answers it.
        if ((identy == OrderListState::ToServe || identy == OrderListState::Ended) && isDoctor && loggedInToMessaging
            && !order.user.easemobusername.isEmpty())
            return RowTarget::Chat;
        return RowTarget::None;
    case OrderItemType::Referral:
        return RowTarget::ReferralOrder;
    case OrderItemType::Video:
    case OrderItemType::Voice:
        return RowTarget::CallDetail;
    // An item type this switch does not know makes the row inert instead of opening an unsuitable
    // screen.
    default:
        return RowTarget::None;
    }
}

void PageNViewController::callOffer(const OrderModel& order)
{
    // Kept in a member because the alert answers later, when the order reference passed in may no
    // longer be valid.
    m_backMobile = order.user.mobile;
    // The two-argument form of arg replaces both places in one pass, so a name that itself
    // contains "%2" is not filled with the number.
    const QString title = QStringLiteral("确定要拨打%1的手机\"%2\"吗？").arg(order.user.realname, order.user.mobile);
    // The alert's callback can run after the page is gone; the guarded pointer turns that into a
    // no-op.
    QPointer<PageNViewController> self(this);
    platform::AlertView::show(title, {}, QStringLiteral("取消"), { QStringLiteral("拨打") }, [self](int index) {
        if (!self || index != 1)
            return;
        // No call is started when telAddress finds no usable address in the number.
        if (const std::optional<QString> address = OrderRowText::telAddress(self->m_backMobile))
            Services::get<platform::UrlOpener>().openURL(QUrl(*address));
    });
}

int PageNViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return isRequestBack() ? int(m_dataList.size()) : 0;
}

int PageNViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return 1;
}

// The call cell dereferences item without a check, so it may be given only an order that has a
// first item. Both callers ensure this by choosing that cell only for an item whose type is a
// call; the ordinary cell handles an order without items through fillEmpty.
void PageNViewController::fill(platform::TableViewCell* cell, const OrderModel& order)
{
    const Order_item* item = order.firstItem();
    if (auto* call = qobject_cast<QRVAudioVideoCell*>(cell)) {
        call->fillDataWithInfo(*item, order);
    } else if (auto* row = qobject_cast<QRVOrderCell*>(cell)) {
        if (item)
            row->fillDataWithInfo(*item, order);
        else
            row->fillEmpty(order);
    }
}

platform::TableViewCell* PageNViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const OrderModel& order = m_dataList[indexPath.section];
    const Order_item* item = order.firstItem();
    m_orderMod = order;
    m_orderItem = item ? *item : Order_item();
    platform::TableViewCell* cell = nullptr;
    if (item && OrderItemType::isCall(item->type)) {
        cell = tableView->dequeueReusableCell(QString::fromLatin1(QRVAudioVideoCell::kReuseIdentifier), indexPath);
    } else {
        auto* row = tableView->dequeue<QRVOrderCell>(indexPath);
        QPointer<PageNViewController> self(this);
        // The callback takes the order from the cell as its argument and captures no row, so
        // reusing the cell for another order cannot offer a stale number.
        row->setCallBlock([self](const OrderModel& o) {
            if (self)
                self->callOffer(o);
        });
        cell = row;
    }
    // The width is set before filling so that the content is laid out for the table's real width,
    // in the same order as heightForRowAtIndexPath measures it.
    cell->resize(tableView->width(), cell->height());
    fill(cell, order);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    return cell;
}

// Measures by filling a real cell: a hidden template of the right kind is widened to the table,
// filled, and its height read back. The choice of cell must match cellForRowAtIndexPath, or a row
// would get the height of the other layout.
int PageNViewController::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const OrderModel& order = m_dataList[indexPath.section];
    const Order_item* item = order.firstItem();
    return m_heightCache.heightForIndexPath(indexPath, [&] {
        platform::TableViewCell* cell = nullptr;
        if (item && OrderItemType::isCall(item->type)) {
            if (!m_callTemplate) {
                // The page is the parent, so Qt deletes the template with it and the raw member
                // pointer needs no cleanup.
                m_callTemplate = new QRVAudioVideoCell(this);
                m_callTemplate->hide();
            }
            cell = m_callTemplate;
        } else {
            if (!m_orderTemplate) {
                m_orderTemplate = new QRVOrderCell(this);
                m_orderTemplate->hide();
            }
            cell = m_orderTemplate;
        }
        cell->resize(tableView->width(), cell->height());
        fill(cell, order);
        return cell->height();
    });
}

int PageNViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    // Only the first section has space above it; the other gaps come from footers. Three orders
    // thus have 10 above the first, 10 after the first and second, and nothing after the third.
    return section == 0 ? kSectionSpacing : 0;
}

int PageNViewController::heightForFooterInSection(platform::TableView*, int section)
{
    // Depends on the list's length, so the answer for an existing section changes when orders are
    // appended: section 9 of 10 orders gives 0, but 10 once there are 20.
    return section == int(m_dataList.size()) - 1 ? 0 : kSectionSpacing;
}

void PageNViewController::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= m_dataList.size())
        return;
    // Set again although cellForRowAtIndexPath fills both members too: there they follow the cell
    // built last, which need not be the one tapped.
    m_orderMod = m_dataList[indexPath.section];
    const Order_item* item = m_orderMod.firstItem();
    m_orderItem = item ? *item : Order_item();
    const bool loginEM = Services::defaults().boolForKey(SessionKeys::loginEM);
    const RowTarget target = rowTarget(m_orderMod, m_identy, isDoctor(), loginEM);
    const auto found = screenMakers().find(target);
    // A copy, so a maker that installs another one while it runs does not replace the function
    // being executed.
    const ScreenMaker maker = found == screenMakers().end() ? ScreenMaker() : found->second;
    if (target == RowTarget::None || !maker)
        return;
    platform::ViewController* screen = maker(m_orderMod, int(m_identy));
    if (!screen)
        return;
    // The referral screen is the one target left out, so this code does not ask for the bottom bar
    // to be hidden there.
    if (target == RowTarget::AppointmentDetail || target == RowTarget::Chat || target == RowTarget::CallDetail)
        screen->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
}
