/*
 * Keeps the list of quick requests current and sends the doctor's acceptance. Loading starts on
 * entry, on a pull, on an order-received notification and when a notice is closed, and every reply
 * comes back through `onRequestFinished`, told apart by tag. A press in a cell arrives as a router
 * event and becomes `sureOrder`. Accepting does not touch the rows: the answer raises a notice,
 * and closing that notice reloads the list.
 */
#include "Controllers/Consultation/QRVQuickReferenceServiceVc.h"

#include "Controllers/Consultation/QRVQuickReferenceCell.h"
#include "Controllers/Consultation/Style.h"
#include "Controllers/Utils/Dialogs/QRVCustomIOSAlertView.h"
#include "Controllers/Utils/QRVOrderReceivedHelper.h"
#include "Controllers/Utils/Widgets/PMTCustomLable.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/RefreshHeader.h"
#include "Session/AccountTool.h"

#include <QJsonArray>

using platform::Services;
namespace S = ConsultationStyle;

namespace {
constexpr int kQuickNavigationHeight = 64;
constexpr int kNoticeFont = 17;
} // namespace

QRVQuickReferenceServiceVc::QRVQuickReferenceServiceVc() = default;

// The observers capture a bare `this`, so they must be removed before the object goes, or a later
// notification would call into a dead screen.
QRVQuickReferenceServiceVc::~QRVQuickReferenceServiceVc()
{
    Services::notifications().removeObserver(this);
}

void QRVQuickReferenceServiceVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QStringLiteral("快速接诊"));
    platform::NotificationCenter& center = Services::notifications();
    // A new order reloads at once, while a cancellation first shows a notice and reloads when that
    // is closed.
    center.addObserver(k_Notyfication_OrderReceived, this, [this](const auto&) { loadList(); });
    center.addObserver(
        Notification_CancelOrder, this, [this](const auto&) { showNotice(QString::fromUtf8(kCancelledNotice)); });
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, AppStyle::kScreenWidth, AppStyle::kScreenHeight - kQuickNavigationHeight);
    m_tableView->registerCell(
        QString::fromLatin1(QRVQuickReferenceCell::kReuseIdentifier), [] { return new QRVQuickReferenceCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The header must exist before the first `loadList`, because the reply handler ends its
    // refreshing without a null check.
    m_header = new platform::RefreshHeader(m_tableView, [this] { loadList(); });
    loadList();
}

void QRVQuickReferenceServiceVc::loadList()
{
    platform::UserDefaults& defaults = Services::defaults();
    postWithDic(kFastList, endpoint::fast::fastList, RecordClass::of<OrderReceiveModel>(),
        valueKeys(AccountTool::token(), "access_token", defaults.objectForKey(SessionKeys::doctorId), "doctor_id"));
}

// No record class is passed, since the outcome is a bare status number that `onRequestFinished`
// reads from the raw JSON.
void QRVQuickReferenceServiceVc::sureOrder(const OrderReceiveModel& request)
{
    // Accepting is the signed-in doctor's act: the request's own doctor field is not trusted for it.
    postWithDic(kSureOrder, endpoint::fast::sureOrder, nullptr,
        valueKeys(AccountTool::token(), "access_token", Services::defaults().objectForKey(SessionKeys::doctorId),
            "doctor_id", request.user_id, "user_id", request.order_id, "order_id"));
}

// Handles the accept event here, which ends its way up; other events go on to the base handler.
void QRVQuickReferenceServiceVc::routerEventWithName(const QString& eventName, const QVariantMap& userInfo)
{
    if (eventName != QLatin1String(QRVQuickReferenceCell::kBtnClickEvent)) {
        RouterResponder::routerEventWithName(eventName, userInfo);
        return;
    }
    const auto request = record_cast<OrderReceiveModel>(
        userInfo.value(QString::fromLatin1(QRVQuickReferenceCell::kUserInfoOrderReceiveModel)).value<BaseInfoPtr>());
    // A missing or differently typed record casts to null, and then no request is sent.
    if (request)
        sureOrder(*request);
}

void QRVQuickReferenceServiceVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kFastList)) {
        if (status == 200 && result) {
            const QJsonValue list = result->value(QStringLiteral("data")).toObject().value(QStringLiteral("list"));
            // Rows are gathered in a local list and replace `m_list` only on success, so a failed
            // reload keeps the old ones. A successful reply without a `list` reads as an empty
            // array and clears the table.
            QList<OrderReceiveModel> requests;
            for (const QJsonValue& v : list.toArray()) {
                // Entries that are not objects are dropped: three entries with a null among them
                // give at most two rows.
                if (!v.isObject())
                    continue;
                if (auto r = record_cast<OrderReceiveModel>(
                        BaseInfo::getIdentyInfoByJSONModel(v.toObject(), RecordClass::of<OrderReceiveModel>())))
                    requests << *r;
            }
            m_list = requests;
            m_tableView->reloadData();
        }
        // Runs after a failure too; otherwise the pull indicator would keep spinning.
        m_header->endRefreshing();
    } else if (tag == QLatin1String(kSureOrder)) {
        // A failed acceptance shows no notice here and leaves the list as it is.
        if (status != 200 || !result)
            return;
        // This is the request's state from the body, separate from the reply's own `status`, which
        // is already known to be 200. A state other than the three below shows nothing.
        const qint64 state = JsonNumber::integerOf<qint64>(
            result->value(QStringLiteral("data")).toObject().value(QStringLiteral("status")));
        if (state == QuickRequestStatus::Accepted)
            showNotice(QString::fromUtf8(kAcceptedNotice));
        else if (state == QuickRequestStatus::Taken)
            showNotice(QString::fromUtf8(kTakenNotice));
        else if (state == QuickRequestStatus::Cancelled)
            showNotice(QString::fromUtf8(kCancelledNotice));
    }
}

QRVCustomIOSAlertView* QRVQuickReferenceServiceVc::showNotice(const QString& text)
{
    // The alert can outlive the screen, so its handler checks a guarded pointer before reloading.
    // The button index is ignored: whichever press reaches the handler reloads.
    QPointer<QRVQuickReferenceServiceVc> self(this);
    auto* alert = QRVCustomIOSAlertView::oneButtonAlertWithBtnTitle(
        QStringLiteral("确定"), QStringLiteral("提示"), text, [self](QRVCustomIOSAlertView*, int) {
            if (self)
                self->loadList();
        });
    alert->show();
    return alert;
}

int QRVQuickReferenceServiceVc::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_list.size());
}

platform::TableViewCell* QRVQuickReferenceServiceVc::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<QRVQuickReferenceCell>(indexPath);
    // `value` returns a default-made record for a row past the end, where indexing would be out of
    // bounds.
    cell->setOrderReceiveModel(m_list.value(indexPath.row));
    return cell;
}

int QRVQuickReferenceServiceVc::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return QRVQuickReferenceCell::kHeight;
}

// Has to measure the same text and font that `viewForHeaderInSection` draws. The width less 20
// matches its 10-point offset on both sides, and the height adds 26: a text 42 high gives 68.
int QRVQuickReferenceServiceVc::heightForHeaderInSection(platform::TableView*, int)
{
    return wrappedTextHeight(
               AppStyle::systemFont(kNoticeFont), QString::fromUtf8(kHeaderNotice), AppStyle::kScreenWidth - 20, 200)
        + 20 + 6;
}

// The label is placed 10 points in from the left and top, which the height method's padding allows
// for; change the two together.
QWidget* QRVQuickReferenceServiceVc::viewForHeaderInSection(platform::TableView*, int)
{
    auto* header = new QWidget;
    auto* notice = new PMTCustomLable(header);
    notice->move(10, 10);
    notice->InsetsLab(QString::fromUtf8(kHeaderNotice), S::kOrange, kNoticeFont);
    return header;
}
