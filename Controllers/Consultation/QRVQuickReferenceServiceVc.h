/*
 * Declares a list screen that is its own table's data source and delegate, receives events routed
 * from the views, and gets the answers of its requests through one callback. The rows are orders
 * kept by value in a single list. One request fills that list and another accepts an order, and a
 * confirmed notice leads back to loading the list.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/UIResponder+Router.h"
#include "Models/Orders/OrderReceiveModel.h"
#include "Platform/ui/TableView.h"

#include <QList>

class QRVCustomIOSAlertView;
namespace platform {
// Forward declarations are enough here because the header handles these types through pointers;
// code that calls into them has to include their own headers.
class RefreshHeader;
}

// "快速接诊": the quick consultation requests pushed to the doctor, each with its state and, while it
// waits, an accept button. Reloads on every new request pushed while it is open and after each notice.
class QRVQuickReferenceServiceVc final : public BaseViewController,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate,
                                         public RouterResponder {
    Q_OBJECT
public:
    // Request tags: `onRequestFinished` takes the answers of both requests, so the two strings
    // must stay different.
    static constexpr auto kFastList = "fast_list";
    static constexpr auto kSureOrder = "sure_order";
    static constexpr auto kHeaderNotice
        = "系统会根据患者设置的条件推送服务请求信息给所有符合要求的医生。如果您不想接到此类信息，"
          "请至“账户”- ”接诊推送通知“中进行设置。";
    static constexpr auto kAcceptedNotice = "恭喜您接诊成功，用户将稍后向您发起咨询，请勿退出应用！";
    static constexpr auto kTakenNotice = "抱歉，接诊失败，该单已失效！";
    static constexpr auto kCancelledNotice = "抱歉，用户已取消服务请求！";

    QRVQuickReferenceServiceVc();
    ~QRVQuickReferenceServiceVc() override;

    void loadList();
    void sureOrder(const OrderReceiveModel& request);
    // The one-button notice "提示"; its "确定" loads the list again.
    QRVCustomIOSAlertView* showNotice(const QString& text);

    void routerEventWithName(const QString& eventName, const QVariantMap& userInfo) override;
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;

    // Hands out the member itself, not a snapshot. A caller that needs the rows to outlive a
    // reload should copy the list, which is cheap because QList shares its data until one side
    // changes.
    const QList<OrderReceiveModel>& list() const { return m_list; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }

protected:
    void viewDidLoad() override;

private:
    QList<OrderReceiveModel> m_list;
    // Both pointers start null, so their getters can return null before the views are built.
    platform::TableView* m_tableView = nullptr;
    platform::RefreshHeader* m_header = nullptr;
};
