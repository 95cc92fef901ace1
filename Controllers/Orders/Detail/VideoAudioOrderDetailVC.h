#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/UIResponder+Router.h"
#include "Models/Consultation/ZoomMod.h"
#include "Models/Orders/MessageAdviceModel.h"
#include "Models/Orders/OrderDetailModel.h"
#include "Models/Orders/OrderModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

// The detail of a video or voice consultation order. From the "已结束" tab it also shows the advice,
// the suggested medicines, the evaluation and the messages, offers advice after a finished
// consultation that has none, and a reply to the messages; from any other tab only the head.
class VideoAudioOrderDetailVC final : public BaseViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public RouterResponder {
    Q_OBJECT
public:
    static constexpr auto kOrderDetailList = "orderDetailList";
    static constexpr int kAddAdviceTag = 1000;
    static constexpr int kLeaveMessageTag = 1001;
    static constexpr int kFooterHeight = 64;

    explicit VideoAudioOrderDetailVC(QWidget* parent = nullptr);
    ~VideoAudioOrderDetailVC() override;

    void setOrderModel(const OrderModel& orderModel) { m_orderModel = orderModel; }
    const OrderModel& orderModel() const { return m_orderModel; }
    void setOrderType(int orderType) { m_orderType = orderType; }
    int orderType() const { return m_orderType; }
    const std::optional<Order_item>& orderItem() const { return m_orderItem; }
    const OrderDetailModel& orderDetailModel() const { return m_orderDetailModel; }
    const QList<MessageAdviceModel>& msgModelAry() const { return m_msgModelAry; }
    platform::TableView* tableView() const { return m_tableView; }
    // The footer view built last, for section 0 or 4.
    QWidget* footView() const { return m_footView; }

    // The advice flow's record for this order: a voice order goes by the decimal id of its detail,
    // a video order by the detail's request token.
    std::shared_ptr<ZoomMod> zoomModelForAdvice() const;
    // Whether a finished consultation still waits for its advice.
    bool needsAdvice() const;

    void loadData();
    void addAdvice();
    void leaveMessage();
    void refreshCurrentTable(const platform::Notification& notification);

    void routerEventWithName(const QString& eventName, const QVariantMap& userInfo) override;
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void fill(platform::TableViewCell* cell, const platform::IndexPath& indexPath);
    bool isFinishedCall() const;

    OrderModel m_orderModel;
    int m_orderType = 0;
    std::optional<Order_item> m_orderItem;
    OrderDetailModel m_orderDetailModel;
    QList<MessageAdviceModel> m_msgModelAry;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<QWidget> m_footView;
    QHash<QString, platform::TableViewCell*> m_templates;
};
