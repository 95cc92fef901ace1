/*
 * Runs the detail screen of a video or voice order. The refresh header starts loadData(), and
 * onRequestFinished() stores the order, its first item and its messages, then reloads the table.
 * The table's callbacks derive sections, rows and footers from that stored state, and fill()
 * serves both the shown cells and the ones used for measuring. Notifications either append a
 * message or start a new load. Footer buttons lead to the advice and message editors, and picture
 * taps come in through routerEventWithName().
 */
#include "Controllers/Orders/Detail/VideoAudioOrderDetailVC.h"

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/DoctorAdvisedVC.h"
#include "Controllers/Consultation/QRVInstructionsVc.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Detail/OrderMessagePaths.h"
#include "Controllers/Orders/Detail/QRVChargedCell.h"
#include "Controllers/Orders/Detail/QRVCommentsCell.h"
#include "Controllers/Orders/Detail/QRVMessageViewController.h"
#include "Controllers/Orders/Detail/QRVOrderDetailHeaderCell.h"
#include "Controllers/Orders/Detail/QRVVipCommentCell.h"
#include "Controllers/Orders/Detail/QRVVipMessageCell.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Models/Orders/OrderItemType.h"
#include "Models/Orders/OrderListState.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PhotoBrowser.h"
#include "Platform/ui/SectionCellKinds.h"
#include "Session/AccountTool.h"

using platform::Services;

namespace {

using CallDetailKinds = platform::SectionCellKinds<QRVOrderDetailHeaderCell, QRVCommentsCell, QRVChargedCell,
    QRVVipCommentCell, QRVVipMessageCell>;
// The order of the kinds is the order of the sections: 0 head, 1 advice, 2 medicines, 3
// evaluation, 4 messages. Code below uses these numbers directly, so a change in the list must be
// carried through there.
constexpr int kSectionCount = CallDetailKinds::kCount;
// The finished status differs by type: 8 for video but 6 for voice, so a status says nothing
// without its type.
constexpr int kVideoFinished = 8;
constexpr int kVoiceFinished = 6;

} // namespace

VideoAudioOrderDetailVC::VideoAudioOrderDetailVC(QWidget* parent)
    : BaseViewController(parent)
{
}

VideoAudioOrderDetailVC::~VideoAudioOrderDetailVC()
{
    // The observers capture this, so they must be gone before the screen is.
    Services::notifications().removeObserver(this);
}

void VideoAudioOrderDetailVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Both notifications share one handler, which tells them apart by the object they carry.
    for (const char* name : { static_cast<const char*>(k_Notyfication_leaveMsg), k_Notyfication_Complete_Advice })
        Services::notifications().addObserver(
            name, this, [this](const platform::Notification& n) { refreshCurrentTable(n); });
    hideTabbar();
    setCustomLabP(QStringLiteral("订单详情"));
    backBtn();
    setSubViewExternNone();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, DetailRowParts::screenWidth(), platform::MainScreen::main().height() - 64);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Palette::kGroupedBackground);
    // The cell kinds are registered before the data source is set, so the table can dequeue them
    // as soon as it asks for rows.
    CallDetailKinds::registerAll(m_tableView);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_header = new platform::RefreshHeader(m_tableView, [this] { loadData(); });
    // The first load has no call of its own here; it comes through the header's callback, which is
    // why the header is set up after the table.
    m_header->beginRefreshing();
}

void VideoAudioOrderDetailVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The advice flow's screens show the tab bar again when they go; back on this screen it hides.
    hideTabbar();
}

void VideoAudioOrderDetailVC::loadData()
{
    post(kOrderDetailList, endpoint::order::details, RecordClass::of<OrderModel>(),
        valueKeys(AccountTool::token(), "access_token", m_orderModel.id, "order_id"));
    // The reload and the end of the refreshing do not wait for the answer: the table shows the
    // stored state for now, and onRequestFinished() reloads it when the data is there.
    if (m_tableView)
        m_tableView->reloadData();
    if (m_header)
        m_header->endRefreshing();
}

void VideoAudioOrderDetailVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Other requests and failed ones leave the stored order and the table as they are.
    if (tag != QLatin1String(kOrderDetailList) || status != 200)
        return;
    // From here on numberOfSectionsInTableView() reports sections; before the first successful
    // answer the table stays empty.
    setIsRequestBack(true);
    if (const auto order = record_cast<OrderModel>(response)) {
        m_orderModel = *order;
        // An order without items keeps the item and the detail stored before.
        if (!order->order_item.isEmpty()) {
            m_orderItem = order->order_item.first();
            // The item takes the order type this screen holds, whatever the answer had in that
            // field.
            m_orderItem->order_typeId = m_orderType;
            m_orderDetailModel = m_orderItem->appointment;
        }
        // A filled list replaces the stored one, so messages appended by refreshCurrentTable() are
        // not doubled after a load. An empty list leaves the stored messages in place.
        if (!order->common_message.isEmpty())
            m_msgModelAry = order->common_message;
    }
    if (m_tableView)
        m_tableView->reloadData();
}

void VideoAudioOrderDetailVC::refreshCurrentTable(const platform::Notification& notification)
{
    // A notification that carries a message adds it at the end without a request. One without a
    // message falls through to a full refresh.
    if (const auto message = record_cast<MessageAdviceModel>(notification.object.value<BaseInfoPtr>())) {
        // Another open detail's message is not this order's.
        if (!message->order_id.isEmpty() && message->order_id != m_orderModel.id)
            return;
        m_msgModelAry.push_back(*message);
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    if (m_header)
        m_header->beginRefreshing();
}

bool VideoAudioOrderDetailVC::isFinishedCall() const
{
    if (!m_orderItem)
        return false;
    // Type and status must fit together: a voice item with status 8 is not finished here.
    return (m_orderItem->type == OrderItemType::Voice && m_orderItem->status == kVoiceFinished)
        || (m_orderItem->type == OrderItemType::Video && m_orderItem->status == kVideoFinished);
}

bool VideoAudioOrderDetailVC::needsAdvice() const
{
    // The order of the two conditions matters: isFinishedCall() is false without an item, so
    // m_orderItem is never read while empty.
    return isFinishedCall() && m_orderItem->appointment.advice.doctor_advice.isEmpty();
}

std::shared_ptr<ZoomMod> VideoAudioOrderDetailVC::zoomModelForAdvice() const
{
    auto model = std::make_shared<ZoomMod>();
    // Without an item the caller still gets a model, with its fields at their defaults, and not a
    // null pointer.
    if (!m_orderItem)
        return model;
    const OrderDetailModel& detail = m_orderItem->appointment;
    // A voice call passes the detail's id as text for its token, with connect_type 1; other types
    // pass the detail's own request_token with 0.
    if (m_orderItem->type == OrderItemType::Voice) {
        model->connect_type = 1;
        model->request_token = QString::number(detail.id);
    } else {
        model->connect_type = 0;
        model->request_token = detail.request_token;
    }
    model->tenant = detail.tenant;
    model->tenant_id = detail.tenant_id;
    model->patient = detail.patient;
    return model;
}

void VideoAudioOrderDetailVC::addAdvice()
{
    auto* advice = new QRVInstructionsVc;
    advice->setZoomModel(zoomModelForAdvice());
    advice->setHidesBottomBarWhenPushed(true);
    // The advice screen is presented in a navigation controller of its own, while leaveMessage()
    // pushes onto the present one.
    presentViewController(new BaseNaviViewController(advice), true);
}

void VideoAudioOrderDetailVC::leaveMessage()
{
    auto* editor = new QRVMessageViewController;
    editor->setOrderModel(m_orderModel);
    editor->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(editor, true);
    else
        editor->deleteLater();
}

void VideoAudioOrderDetailVC::routerEventWithName(const QString& eventName, const QVariantMap& userInfo)
{
    // Events other than a picture tap are passed on, so that other responders can still handle
    // them.
    if (eventName != QLatin1String(QRVVipMessageCell::kPhotoResponder)) {
        RouterResponder::routerEventWithName(eventName, userInfo);
        return;
    }
    MessageReadManager& manager = MessageReadManager::defaultManager();
    // The pictures are handed over before the index is set, as the index refers to a place in that
    // list.
    manager.showBrowserWithImages(
        MessageReadManager::itemsOf(userInfo.value(QString::fromLatin1(QRVVipMessageCell::kImgUrlKey)).toStringList()));
    const auto index = userInfo.value(QString::fromLatin1(QRVVipMessageCell::kIndexKey)).value<platform::IndexPath>();
    if (platform::PhotoBrowser* browser = manager.photoBrowser())
        browser->setCurrentPhotoIndex(index.row);
}

void VideoAudioOrderDetailVC::fill(platform::TableViewCell* cell, const platform::IndexPath& indexPath)
{
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // Before an item is stored the cells are filled from an empty one, so they need no null check.
    const Order_item item = m_orderItem.value_or(Order_item());
    // The cell's class decides which data it gets, so the same code works for shown and for
    // measuring cells.
    if (auto* head = qobject_cast<QRVOrderDetailHeaderCell*>(cell)) {
        head->setOrderModel(m_orderModel);
        head->setOrderItem(item);
    } else if (auto* advice = qobject_cast<QRVCommentsCell*>(cell)) {
        advice->setAdviceModel(item.appointment.advice);
    } else if (auto* medicines = qobject_cast<QRVChargedCell*>(cell)) {
        medicines->setAdviceModel(item.appointment.advice);
    } else if (auto* evaluation = qobject_cast<QRVVipCommentCell*>(cell)) {
        evaluation->setCommentsModel(item.appointment.comments);
    } else if (auto* message = qobject_cast<QRVVipMessageCell*>(cell)) {
        message->setIndexPath(indexPath);
        // The check keeps a row outside the list from reading past its end. The list's own element
        // is passed, because the cell may rewrite its time.
        if (indexPath.row < m_msgModelAry.size())
            message->setVipMsgModel(m_msgModelAry[indexPath.row]);
    }
}

int VideoAudioOrderDetailVC::numberOfSectionsInTableView(platform::TableView*)
{
    if (!isRequestBack())
        return 0;
    // An order that has not ended shows the head alone; an ended one shows all five sections.
    return m_orderType == OrderListState::Ended ? kSectionCount : 1;
}

int VideoAudioOrderDetailVC::numberOfRowsInSection(platform::TableView*, int section)
{
    // Section 4 has a row for each message and may be empty; the others have one row.
    return section == 4 ? int(m_msgModelAry.size()) : 1;
}

platform::TableViewCell* VideoAudioOrderDetailVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    platform::TableViewCell* cell
        = tableView->dequeueReusableCell(CallDetailKinds::identifierOf(indexPath.section), indexPath);
    fill(cell, indexPath);
    return cell;
}

void VideoAudioOrderDetailVC::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}

int VideoAudioOrderDetailVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // A template cell is filled with the row's real data and its height is read back. Measuring
    // and showing both go through fill(), so a change to a cell's content is reflected in its
    // height too.
    platform::TableViewCell* cell = CallDetailKinds::measuringCell(m_templates, indexPath.section, this);
    fill(cell, indexPath);
    return cell->height();
}

int VideoAudioOrderDetailVC::heightForHeaderInSection(platform::TableView*, int section)
{
    // The table takes whole points: the 0.01-point headers of sections 0 and 1 are none at all.
    return section <= 1 ? 0 : 10;
}

int VideoAudioOrderDetailVC::heightForFooterInSection(platform::TableView*, int section)
{
    switch (section) {
    case 0:
        // Without an item, or with one that is not a call, the footer has its full height.
        if (!m_orderItem || !OrderItemType::isCall(m_orderItem->type))
            return kFooterHeight;
        // A finished call without doctor's advice gets room for the button. Once advice is stored
        // the footer shrinks to a gap of 10, as it does for a call with another status: a voice
        // item goes from kFooterHeight to 10 when its advice arrives.
        if (isFinishedCall())
            return needsAdvice() ? kFooterHeight : 10;
        return 10;
    case 4:
        return kFooterHeight;
    default:
        return 0;
    }
}

QWidget* VideoAudioOrderDetailVC::viewForFooterInSection(platform::TableView*, int section)
{
    // Footers with a button belong to ended orders, below the head and below the messages.
    if (m_orderType != OrderListState::Ended || (section != 0 && section != 4))
        return nullptr;
    const int w = DetailRowParts::screenWidth();
    auto* view = new QWidget;
    view->resize(w, kFooterHeight);
    fillBackground(view, Palette::kGroupedBackground);
    const bool advice = section == 0;
    platform::Button* button = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(
        advice ? QStringLiteral("添加医嘱与建议用药") : QStringLiteral("回复留言"));
    button->setParent(view);
    button->setGeometry(10, 10, w - 20, Global::kActionButtonHeight);
    button->setProperty("tag", advice ? kAddAdviceTag : kLeaveMessageTag);
    if (advice) {
        // The view is also built when no advice is needed; its button is then hidden and only the
        // background shows.
        button->setVisible(needsAdvice());
        connect(button, &QAbstractButton::clicked, this, &VideoAudioOrderDetailVC::addAdvice);
    } else {
        connect(button, &QAbstractButton::clicked, this, &VideoAudioOrderDetailVC::leaveMessage);
    }
    // Both sections store their view here, so the field holds the footer built last.
    m_footView = view;
    return view;
}
