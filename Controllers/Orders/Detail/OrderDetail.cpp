/*
 * Shows one order as a table of fixed sections and sends the actions its status allows. reload()
 * asks for the order by id, onRequestFinished() copies the answer into the members, and the table
 * callbacks read those members to choose rows, heights, headers and buttons. The status of the
 * first order item steers the flow: it picks the sentence at the top, the visible sections and
 * what the two action buttons do. An action goes either to an editor screen or through
 * confirmThenSend(), whose success comes back through onRequestFinished() and closes the screen.
 * The order id has to be set before the first reload(), since the requests carry it.
 */
#include "Controllers/Orders/Detail/OrderDetail.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/AppointmentCell.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Detail/OrderMessagePaths.h"
#include "Controllers/Orders/Detail/QRVMessageViewController.h"
#include "Controllers/Orders/Detail/SevDetailCell.h"
#include "Controllers/Orders/Detail/VipEvaluationCell.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Orders/OrderItemStatus.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/UrlOpener.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Platform/net/UrlPolicy.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/SectionCellKinds.h"
#include "Session/AccountTool.h"

using platform::Services;
using namespace OrderMessagePaths;
using namespace DetailRowParts;

namespace {

using Kinds = platform::SectionCellKinds<PreClinicCell, IntroductionCell, SevDetailCell, AppointmentCell, SymptomsCell,
    AdviceCell, VipEvaluationCell, MsgCell>;
// A section number is also the index into this list, both for dequeuing and for measuring, so the
// order of the types is the order of the sections. A new section needs its type here, a larger
// kSections, a title in viewForHeaderInSection() and, if it is conditional, a case in
// isSectionShown().
static_assert(Kinds::kCount == OrderDetail::kSections);

constexpr int kDetailHeaderHeight = 40;
constexpr int kActionBarHeight = 60;

// The view is built without a parent and handed back to the table through the header callback; the
// line at y 0 separates it from what lies above.
QWidget* headerBase(int width, int height)
{
    auto* view = new QWidget;
    view->resize(width, height);
    fillBackground(view, Palette::kWhite);
    hairline(view)->setGeometry(0, 0, width, 1);
    return view;
}

platform::Button* barButton(QWidget* parent, const QString& title, const QColor& colour, const QRect& frame, int tag)
{
    platform::Button* button = textButton(parent, title,
        ButtonStyle { .fontSize = 17, .titleColor = Palette::kWhite, .background = colour, .cornerRadius = 3 }, frame);
    button->setProperty("tag", tag);
    return button;
}

} // namespace

OrderDetail::OrderDetail(QWidget* parent)
    : BaseViewController(parent)
{
    // The callback holds a bare this, so the registration must end with the object; the destructor
    // sees to that. A message without an order id passes the check below and is added by whichever
    // details are open.
    Services::notifications().addObserver(k_Notyfication_leaveMsg, this, [this](const platform::Notification& n) {
        const auto message = record_cast<MessageAdviceModel>(n.object.value<BaseInfoPtr>());
        if (!message)
            return;
        // Two details can be open at once (the list's and a drawer's): each takes only its own order's.
        if (!message->order_id.isEmpty() && message->order_id != m_orderModel.id)
            return;
        // Appended locally, so the new message appears without another request. It is kept even
        // when the table does not exist yet, and a later details answer with a non-empty message
        // list replaces the whole list.
        m_msgModelAry.push_back(*message);
        if (m_baseTable)
            m_baseTable->reloadData();
    });
}

OrderDetail::~OrderDetail()
{
    Services::notifications().removeObserver(this);
}

// An empty result is a valid answer: heightForHeaderInSection() then counts no text height and the
// top header shrinks to its 31 pixels of margins and line.
QString OrderDetail::stateSentence(int status)
{
    switch (status) {
    case OrderItemStatus::AwaitingConfirmation:
        return QStringLiteral("会员提交订单，正在等待您确认。");
    case OrderItemStatus::RefusedByDoctor:
        return QStringLiteral("您已拒绝接受此订单。");
    case OrderItemStatus::CancelledByDoctor:
        return QStringLiteral("您已临时取消此订单。");
    case OrderItemStatus::AwaitingPayment:
        return QStringLiteral("您已确认订单，等待会员付款；如会员24小时内未付款，订单将到期自动取消。");
    case OrderItemStatus::CancelledByMember:
        return QStringLiteral("会员已取消此订单。");
    case OrderItemStatus::Paid:
        return QStringLiteral("请确认您已与该会员服务完毕，您确认服务后，服务金额将会在7个工作日内转至您的账户。");
    case OrderItemStatus::AwaitingReview:
        return QStringLiteral("您已确认服务，待会员评价。");
    case OrderItemStatus::RefundAsked:
        return QStringLiteral("会员申请退款，等待您的确认。");
    case OrderItemStatus::RefundAgreed:
        return QStringLiteral("您已同意退款。");
    case OrderItemStatus::RefundRefused:
        return QStringLiteral("您已拒绝退款。");
    case OrderItemStatus::AwaitingSettlement:
        return QStringLiteral("订单已完成，待结算。");
    case OrderItemStatus::Complete:
        return QStringLiteral("订单已完成。");
    default:
        return {};
    }
}

bool OrderDetail::isManager() const
{
    return CurrentRole::personType() == QLatin1String("manager");
}

// These four statuses must stay in step with the switches in viewForFooterInSection(),
// leftAction() and rightAction(). A status added only here would give a bar whose buttons have no
// text and do nothing.
bool OrderDetail::hasActionBar() const
{
    const int s = status();
    return s == OrderItemStatus::AwaitingConfirmation || s == OrderItemStatus::AwaitingPayment
        || s == OrderItemStatus::Paid || s == OrderItemStatus::RefundAsked;
}

// Hidden sections keep their number and merely get no rows and zero header and footer heights, so
// the section indices stay the same for each role and status. Sections 0, 3, 4 and 7 fall to the
// default and count as shown.
bool OrderDetail::isSectionShown(int section) const
{
    switch (section) {
    case 1:
    case 2:
        return isManager();
    case 5:
        return status() == OrderItemStatus::AwaitingReview || status() == OrderItemStatus::AwaitingSettlement
            || status() == OrderItemStatus::Complete;
    case 6:
        // One rating is enough: stars of 0, 4 and 0 add up to 4 and show the section, while three
        // zeros hide it.
        return m_orderModel.clinic_comment.star + m_orderModel.doctor_comment.star + m_orderModel.service_comment.star
            != 0;
    default:
        return section >= 0 && section < kSections;
    }
}

void OrderDetail::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    hideTabbar();
    setCustomLabP(QStringLiteral("订单详情"));
    backBtn();
    setSubViewExternNone();
    const int w = screenWidth();
    m_baseTable = new platform::TableView(platform::TableView::Style::Plain, this);
    m_baseTable->setGeometry(0, 0, w, platform::MainScreen::main().height() - 64);
    m_baseTable->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_baseTable->setBackgroundColor(Palette::kBackground);
    m_baseTable->setAllowsSelection(false);
    // The row types are registered before the data source is set, because cellForRowAtIndexPath()
    // dequeues by these identifiers.
    Kinds::registerAll(m_baseTable);
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
    // Stays hidden until onRequestFinished() holds an order item, so no empty sections are seen
    // while the first answer is awaited.
    m_baseTable->hide();
    // The header gets reload() as its refresh action; onRequestFinished() ends the refresh.
    m_header = new platform::RefreshHeader(m_baseTable, [this] { reload(); });
    m_header->beginRefreshing();
}

void OrderDetail::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Opened this way, the screen reloads on each appearance and covers the window with a progress
    // display, which the details answer hides whether it succeeded or not. setFromLeft() therefore
    // has to be called before the screen appears.
    if (m_fromLeft == QLatin1String(kFromLeft)) {
        if (QWidget* window = platform::OverlayHost::window()) {
            m_windowHud = platform::ProgressHud::showHUDAddedTo(window, true);
            m_windowHud->setLabelText(QString::fromUtf8(kLoadingText));
        }
        reload();
    }
    fetchServiceImage();
}

void OrderDetail::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    IntroductionCell::removeExpandedMarks();
}

void OrderDetail::fetchServiceImage()
{
    // Through the app's one picture loader: its address checks, its status check and its cache. A
    // failed fetch is not remembered, so the next appearance tries again; only the latest fetch's
    // answer counts.
    if (m_orderDetailModel.images.isEmpty())
        return;
    // With two fetches under way, numbered 1 and 2, the counter stands at 2; an answer to 1 that
    // arrives late fails the comparison below and cannot overwrite the newer picture.
    const int fetch = ++m_imageFetch;
    // The loader may answer after the screen is gone, so the callback goes through a guarded
    // pointer that turns null instead of using this.
    QPointer<OrderDetail> self(this);
    RemoteImage::loader().loadImage(m_orderDetailModel.images, [self, fetch](const QPixmap& picture) {
        if (!self || fetch != self->m_imageFetch)
            return;
        // A null picture clears the one held before, so the service row is filled without a
        // picture and does not keep an outdated one.
        self->m_image = picture.isNull() ? std::nullopt : std::optional<QPixmap>(picture);
        if (self->m_baseTable)
            self->m_baseTable->reloadData();
    });
}

// Sends two independent requests for the same order: one marks its messages as read and its answer
// is ignored, the other fetches the details as an OrderModel, the type onRequestFinished() casts
// to.
void OrderDetail::reload()
{
    // valueKeys() takes each value before its key, so the token goes under "access_token" and the
    // id under "order_id". Swapping a pair would still compile.
    const RequestParams params = valueKeys(AccountTool::token(), "access_token", m_orderModel.id, "order_id");
    postWithNoHud(kAlreadyRead, endpoint::message::readMessage, nullptr, params);
    post(kOrderDetailList, endpoint::order::details, RecordClass::of<OrderModel>(), params);
}

void OrderDetail::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Returns before the common tail, so this answer neither ends the refresh nor redraws the
    // table while the details are still on their way.
    if (tag == QLatin1String(kAlreadyRead))
        return;
    if (tag == QLatin1String(kOrderDetailList)) {
        if (m_windowHud)
            m_windowHud->hide(true);
        const auto order = record_cast<OrderModel>(response);
        // On any other status, or an answer of another type, the data of the previous load stays
        // in place and the tail below shows it again.
        if (status == 200 && order) {
            // This replaces the id given by setOrderId() as well; later requests use the id from
            // the answer.
            m_orderModel = *order;
            // Only the first item is used. Without items the previous m_orderItem remains, and
            // with it the status that steers the screen.
            if (!order->order_item.isEmpty()) {
                m_orderItem = order->order_item.first();
                m_orderDetailModel = m_orderItem->appointment;
            }
            // An empty list leaves the messages already held, including those added by the
            // notification; a non-empty one replaces them all.
            if (!order->common_message.isEmpty())
                m_msgModelAry = order->common_message;
            if (!order->advice_message.isEmpty())
                m_adviceModelAry = order->advice_message;
        }
    } else {
        struct Outcome {
            const char* tag;
            const char* text;
            const char* notification;
        };
        // Maps the tag of an action's request to its success text and the notification to post. A
        // new action needs a row here as well as its case in confirmThenSend(); an unlisted tag
        // reaches the tail without any message.
        static const Outcome outcomes[] = {
            { kConfirmVerify, "确认订单成功", k_Notyfication_confirm_verify },
            { kDoctorConfirmService, "确认已服务成功", k_Notyfication_doctor_confirm_service },
            { kDoctorAgreeReimburse, "医生同意退款成功", k_Notyfication_doctor_agree_reimburse },
        };
        for (const Outcome& outcome : outcomes) {
            if (tag != QLatin1String(outcome.tag))
                continue;
            // After a failure the screen stays open with its buttons, so the user can press again.
            if (status != 200) {
                showMbHudWithInfo(kFailureText);
                break;
            }
            showMbHudWithInfo(QString::fromUtf8(outcome.text));
            Services::notifications().post(outcome.notification);
            // The wait of one second leaves the success text readable before the screen closes.
            // The navigation controller is looked up when the time is over, as the screen may have
            // left it by then.
            Services::scheduler().schedule(
                1000, this,
                [this] {
                    if (platform::NavigationController* nav = navigationController())
                        nav->popViewController(true);
                },
                false);
            break;
        }
    }
    // The test is on the data, not on this answer: a failed first load leaves the table hidden,
    // while a failed later one keeps showing the earlier order.
    if (m_orderItem && m_baseTable) {
        m_baseTable->show();
        m_baseTable->reloadData();
    }
    if (m_header)
        m_header->endRefreshing();
}

// Used both for the rows on display and for the cells that only measure, so the height reported
// matches the content shown. Rows are reused, so the delegate and the content are set again on
// each call.
void OrderDetail::fill(platform::TableViewCell* cell, const platform::IndexPath& indexPath)
{
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    if (auto* head = qobject_cast<PreClinicCell*>(cell)) {
        head->setDelegate(this);
        head->fillDataWithCellInfo(m_orderModel, m_orderDetailModel);
    } else if (auto* intro = qobject_cast<IntroductionCell*>(cell)) {
        intro->setShowDelegate(this);
        intro->fillDataWithModel(m_orderDetailModel.doctor);
    } else if (auto* service = qobject_cast<SevDetailCell*>(cell)) {
        service->fillDataWithInfo(m_orderDetailModel, m_image);
    } else if (auto* patient = qobject_cast<AppointmentCell*>(cell)) {
        // A missing patient is passed as no value, so the row can tell it from a patient with
        // empty fields.
        patient->fillDataWithInfo(m_orderDetailModel.patients.isPresent()
                ? std::optional<PatientModel>(m_orderDetailModel.patients)
                : std::nullopt);
    } else if (auto* symptoms = qobject_cast<SymptomsCell*>(cell)) {
        symptoms->setStDelegate(this);
        symptoms->fillDataWithsymptomsInfo(m_orderDetailModel.patients.symptom);
    } else if (auto* advice = qobject_cast<AdviceCell*>(cell)) {
        advice->setAdvDelegate(this);
        // The advice section has one row even when there is no advice, so row 0 can lie outside
        // the list and is then filled with no value.
        advice->fillDataWithAdviceInfo(indexPath.row < m_adviceModelAry.size()
                ? std::optional<MessageAdviceModel>(m_adviceModelAry[indexPath.row])
                : std::nullopt);
    } else if (auto* evaluation = qobject_cast<VipEvaluationCell*>(cell)) {
        evaluation->fillDataWithInfo(m_orderModel);
    } else if (auto* message = qobject_cast<MsgCell*>(cell)) {
        message->setMsgDelegate(this);
        // The message is passed by reference to the list element, not as a copy, because MsgCell
        // writes the time back in its own form. Later fills, including those for measuring,
        // therefore meet the rewritten time.
        if (indexPath.row < m_msgModelAry.size())
            message->fillDataWithCellInfo(m_msgModelAry[indexPath.row]);
    }
}

int OrderDetail::numberOfSectionsInTableView(platform::TableView*)
{
    return kSections;
}

// The row count is what hides a section's content. A shown advice section with 0 entries gives 1
// row and with 3 entries 3 rows; messages may give 0 rows while their header and footer remain.
int OrderDetail::numberOfRowsInSection(platform::TableView*, int section)
{
    if (section == 5)
        return isSectionShown(5) ? std::max<int>(1, int(m_adviceModelAry.size())) : 0;
    if (section == 7)
        return int(m_msgModelAry.size());
    return isSectionShown(section) ? 1 : 0;
}

platform::TableViewCell* OrderDetail::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    platform::TableViewCell* cell = tableView->dequeueReusableCell(Kinds::identifierOf(indexPath.section), indexPath);
    fill(cell, indexPath);
    return cell;
}

// Fills a template cell, kept per kind in m_templates, and reads its height. This works only if a
// cell resizes itself while it is filled, as PreClinicCell does at its end.
int OrderDetail::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    platform::TableViewCell* cell = Kinds::measuringCell(m_templates, indexPath.section, this);
    fill(cell, indexPath);
    return cell->height();
}

int OrderDetail::heightForHeaderInSection(platform::TableView*, int section)
{
    if (section == 0) {
        const QString sentence = stateSentence(status());
        // Font size and width must equal those of the label in viewForHeaderInSection(), or the
        // wrapped sentence would be cut. The 31 are 10 above the text, 10 below it, 1 for the line
        // and 10 under that: a text 34 high gives 65.
        const int height
            = sentence.isEmpty() ? 0 : wrappedTextHeight(AppStyle::systemFont(14), sentence, screenWidth() - 20);
        return height + 31;
    }
    return isSectionShown(section) ? kDetailHeaderHeight : 0;
}

// Must agree with viewForFooterInSection(), which builds views for the action bar and the message
// button only; the 10 elsewhere is a plain gap. The last footer's 64 is a 44 high button with 10
// above and below.
int OrderDetail::heightForFooterInSection(platform::TableView*, int section)
{
    switch (section) {
    case 0:
        return hasActionBar() ? kActionBarHeight : 10;
    case 7:
        return 64;
    default:
        return isSectionShown(section) ? 10 : 0;
    }
}

QWidget* OrderDetail::viewForHeaderInSection(platform::TableView* tableView, int section)
{
    const int w = screenWidth();
    const int height = heightForHeaderInSection(tableView, section);
    if (section == 0) {
        QWidget* view = headerBase(w, height);
        QLabel* label = OrderRowParts::label(view, 14, kOrange, true);
        const QString sentence = stateSentence(status());
        label->setText(sentence);
        // Undoes the sum made in heightForHeaderInSection() to get the text height back without
        // measuring again; the two 31s have to change together.
        const int textHeight = height - 31;
        label->setGeometry(10, 10, w - 20, textHeight);
        hairline(view, kOrange)->setGeometry(10, 10 + textHeight + 10, w - 20, 1);
        return view;
    }
    if (!isSectionShown(section))
        return nullptr;
    // Indexed by section. The first entry is empty because section 0 has returned above with its
    // sentence instead of a title.
    static const char* const titles[kSections]
        = { "", "医生简介", "服务详情", "赴约者信息", "赴约者症状描述", "医嘱", "会员评价", "留言" };
    QWidget* view = headerBase(w, kDetailHeaderHeight);
    QLabel* label = OrderRowParts::label(view, 17, kGreen, false);
    label->setText(QString::fromUtf8(titles[section]));
    label->setGeometry(10, 10, w - 20, 20);
    hairline(view, kGreen)->setGeometry(10, 39, w - 20, 1);
    return view;
}

QWidget* OrderDetail::viewForFooterInSection(platform::TableView*, int section)
{
    const int w = screenWidth();
    if (section == 0 && hasActionBar()) {
        auto* view = new QWidget;
        view->resize(w, kActionBarHeight);
        fillBackground(view, Palette::kBackground);
        // Two equal buttons with margins of 10 and a gap of 10. At a width of 320 each is 145
        // wide: the left one covers 10 to 155 and the right one 165 to 310.
        const int half = (w - 30) / 2;
        QString left;
        QString right;
        switch (status()) {
        case OrderItemStatus::AwaitingConfirmation:
            left = QStringLiteral("拒绝");
            right = QStringLiteral("确认");
            break;
        case OrderItemStatus::AwaitingPayment:
            right = QStringLiteral("临时取消");
            break;
        case OrderItemStatus::Paid:
            left = QStringLiteral("临时取消");
            right = QStringLiteral("确认已服务");
            break;
        case OrderItemStatus::RefundAsked:
            left = QStringLiteral("拒绝退款");
            right = QStringLiteral("同意退款");
            break;
        default:
            break;
        }
        platform::Button* leftButton
            = barButton(view, left, Palette::kSystemRed, QRect(10, 8, half, 44), kLeftButtonTag);
        // A single action sits on the right, as while payment is awaited; the left button is then
        // hidden and the right one keeps its half.
        leftButton->setVisible(!left.isEmpty());
        connect(leftButton, &QAbstractButton::clicked, this, &OrderDetail::leftAction);
        platform::Button* rightButton = barButton(view, right, kGreen, QRect(half + 20, 8, half, 44), kRightButtonTag);
        connect(rightButton, &QAbstractButton::clicked, this, &OrderDetail::rightAction);
        return view;
    }
    if (section == 7) {
        auto* view = new QWidget;
        view->resize(w, 64);
        fillBackground(view, Palette::kWhite);
        platform::Button* button
            = barButton(view, QStringLiteral("留言"), kGreen, QRect(10, 10, w - 20, 44), kMessageButtonTag);
        connect(button, &QAbstractButton::clicked, this, [this] { openEditor(QRVMessageViewController::Message); });
        hairline(view)->setGeometry(0, 63, w, 1);
        return view;
    }
    return nullptr;
}

void OrderDetail::openEditor(unsigned type)
{
    auto* editor = new QRVMessageViewController;
    editor->setType(type);
    editor->setOrderModel(m_orderModel);
    editor->setHidesBottomBarWhenPushed(true);
    // The editor was built without a parent, so when there is no navigation controller to take it,
    // it has to be deleted here or it would leak.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(editor, true);
    else
        editor->deleteLater();
}

// Refusing a new order and cancelling a paid one open the same editor type. While payment is
// awaited the cancel action belongs to the right button, so that status does nothing here.
void OrderDetail::leftAction()
{
    switch (status()) {
    case OrderItemStatus::AwaitingConfirmation:
    case OrderItemStatus::Paid:
        openEditor(QRVMessageViewController::Cancel);
        break;
    case OrderItemStatus::RefundAsked:
        openEditor(QRVMessageViewController::RefuseRefund);
        break;
    default:
        break;
    }
}

void OrderDetail::rightAction()
{
    switch (status()) {
    case OrderItemStatus::AwaitingConfirmation:
        confirmThenSend(QStringLiteral("确认订单吗？"));
        break;
    case OrderItemStatus::AwaitingPayment:
        openEditor(QRVMessageViewController::Cancel);
        break;
    case OrderItemStatus::Paid:
        // A manager only has to confirm the service, while anyone else is taken to the advice
        // editor and no confirmation request is sent from here.
        if (isManager())
            confirmThenSend(QStringLiteral("确认已服务该订单吗？"));
        else
            openEditor(QRVMessageViewController::Advice);
        break;
    case OrderItemStatus::RefundAsked:
        confirmThenSend(QStringLiteral("同意退款吗？"));
        break;
    default:
        break;
    }
}

// Asks first and sends only on button index 1. The request is picked from status() at the moment
// of the press, not when the question is shown, and its tag leads the answer to the matching row
// in onRequestFinished().
void OrderDetail::confirmThenSend(const QString& question)
{
    QPointer<OrderDetail> self(this);
    platform::AlertView* alert = platform::AlertView::show(
        QStringLiteral("提示"), question, QStringLiteral("取消"), { QStringLiteral("确定") }, [self](int index) {
            if (!self || index != 1)
                return;
            const RequestParams params
                = valueKeys(AccountTool::token(), "access_token", self->m_orderModel.id, "order_id");
            switch (self->status()) {
            case OrderItemStatus::AwaitingConfirmation:
                // This request alone carries a third pair, "confirm" set to "true", so it does not
                // use the shared params.
                self->postWithNoHud(kConfirmVerify, endpoint::order::doctor::confirm, nullptr,
                    valueKeys(
                        AccountTool::token(), "access_token", self->m_orderModel.id, "order_id", "true", "confirm"));
                break;
            case OrderItemStatus::Paid:
                self->postWithNoHud(kDoctorConfirmService, endpoint::order::doctor::confirmService, nullptr, params);
                break;
            case OrderItemStatus::RefundAsked:
                self->postWithNoHud(kDoctorAgreeReimburse, endpoint::order::acceptBackPay, nullptr, params);
                break;
            default:
                break;
            }
        });
    if (alert)
        alert->setProperty("tag", 2015);
}

void OrderDetail::callTelPhoneWith(PreClinicCell* cell)
{
    const OrderModel& order = cell->orderModel();
    // Copied into a member because the callback runs later, when the reused cell may have been
    // filled again.
    m_backMobile = order.user.mobile;
    // Both values go into one arg() call, which replaces the markers in a single pass; with
    // chained calls a name containing "%2" would be altered by the second.
    const QString title = QStringLiteral("确定要拨打%1的手机\"%2\"吗？").arg(order.user.realname, order.user.mobile);
    QPointer<OrderDetail> self(this);
    platform::AlertView* alert
        = platform::AlertView::show(title, {}, QStringLiteral("取消"), { QStringLiteral("拨打") }, [self](int index) {
              if (!self || index != 1)
                  return;
              // Without a usable address for the number nothing is opened.
              if (const std::optional<QString> address = OrderRowText::telAddress(self->m_backMobile))
                  Services::get<platform::UrlOpener>().openURL(QUrl(*address));
          });
    if (alert)
        alert->setProperty("tag", 20150630);
}

void OrderDetail::showPictures(const QStringList& images, int index)
{
    MessageReadManager& manager = MessageReadManager::defaultManager();
    manager.showBrowserWithImages(MessageReadManager::itemsOf(images));
    // The browser is asked for only after the pictures were given to the manager, and the index
    // counts within that same list.
    if (platform::PhotoBrowser* browser = manager.photoBrowser())
        browser->setCurrentPhotoIndex(index);
}

// Like the two handlers below, it ignores the cell: the picture list and the index within it are
// all the browser needs.
void OrderDetail::postWithAdviceCell(AdviceCell*, int selectedIndex, const QStringList& imageArray)
{
    showPictures(imageArray, selectedIndex);
}

void OrderDetail::postWithMsgCell(MsgCell*, int selectedIndex, const QStringList& imgAry)
{
    showPictures(imgAry, selectedIndex);
}

void OrderDetail::postWithSymptomsCell(SymptomsCell*, int selectedIndex, const QStringList& imageArray)
{
    showPictures(imageArray, selectedIndex);
}

// Reloading the whole table makes it ask for the row heights again, which a row that changed its
// size depends on.
void OrderDetail::postWithNotification()
{
    if (m_baseTable)
        m_baseTable->reloadData();
}
