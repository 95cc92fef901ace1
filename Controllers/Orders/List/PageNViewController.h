#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/PagedList.h"
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Orders/OrderModel.h"
#include "Models/Orders/ScreeningModel.h"
#include "Platform/ui/CellHeightCache.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QRVOrderCell;
class QRVAudioVideoCell;

// One state tab of the orders home: the current clinic's orders in that state, ten at a time, with
// pull-to-refresh and load-more. It reloads its first page whenever it comes on screen, when the
// drawer changes the clinic and when the manager picks a filter entry.
class PageNViewController final : public BaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kDocPreInvites = "docPreInvites";
    static constexpr auto kOrderList = "orderList";
    static constexpr auto kBackOrderList = "backOrderList";
    static constexpr auto kManagerOrderList = "managerOrderList";
    static constexpr auto kUporderList = "UporderList";
    static constexpr auto kPageSize = "10";
    static constexpr auto kEmptyText = "您目前没有任何订单！";
    static constexpr auto kFailureText = "网络过慢，请稍候重试";
    static constexpr int kTabStripHeight = 40;
    static constexpr int kNavigationBarHeight = 64;
    static constexpr int kTabBarHeight = 49;
    static constexpr int kSectionSpacing = 10;

    // What a tap on an order's row opens, by the kind of its first line.
    enum class RowTarget { None, AppointmentDetail, Chat, ReferralOrder, CallDetail };
    // Each of those screens is made by its own area and installs its maker here; a target without
    // a maker opens nothing.
    using ScreenMaker = std::function<platform::ViewController*(const OrderModel& order, int identy)>;
    static void setScreenMaker(RowTarget target, ScreenMaker maker);

    // `index` is the tab's index (0 to 3); the page's state is index + 1.
    explicit PageNViewController(int index, QWidget* parent = nullptr);
    ~PageNViewController() override;

    qint64 identy() const { return m_identy; }
    std::shared_ptr<ClinicModel> deFaultClinModel() const { return m_deFaultClinModel; }
    void setDeFaultClinModel(std::shared_ptr<ClinicModel> clinic) { m_deFaultClinModel = std::move(clinic); }
    std::shared_ptr<ScreeningModel> screeningModel() const { return m_screeningModel; }
    void setScreeningModel(std::shared_ptr<ScreeningModel> model) { m_screeningModel = std::move(model); }

    const QList<OrderModel>& dataList() const { return m_dataList; }
    int pagecount() const { return m_pages.pagecount(); }
    int pageindex() const { return m_pages.pageindex(); }
    int pagesize() const { return m_pages.pagesize(); }
    QString backMobile() const { return m_backMobile; }
    platform::TableView* baseTable() const { return m_baseTable; }
    SmileView* smileView() const { return m_smileView; }
    platform::RefreshHeader* refreshHeader() const { return m_pages.header(); }
    platform::RefreshFooter* refreshFooter() const { return m_pages.footer(); }
    platform::CellHeightCache& heightCache() { return m_heightCache; }

    // The screen a tap on the order opens, by its first line, the tab, the role and the messaging log-in.
    static RowTarget rowTarget(const OrderModel& order, qint64 identy, bool isDoctor, bool loggedInToMessaging);

    void loadFirstPage();
    void loadMore();
    // The call offer of a row's phone icon.
    void callOffer(const OrderModel& order);
    void refreshTabMenu(const std::shared_ptr<ScreeningModel>& model);
    void refreshOrderList(const std::shared_ptr<ClinicModel>& clinic);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    // Table.
    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool isDoctor() const;
    void sendManagerList(const QString& tag, bool withFilter, int pageIndex);
    void sendDoctorList(const QString& tag, int pageIndex);
    void takePage(const QJsonObject& data, bool append);
    // Puts the orders from this index on, just added, under those already shown.
    void showOrdersFrom(int first);
    void fill(platform::TableViewCell* cell, const OrderModel& order);

    qint64 m_identy;
    std::shared_ptr<ClinicModel> m_deFaultClinModel;
    std::shared_ptr<ScreeningModel> m_screeningModel;
    QList<OrderModel> m_dataList;
    PagedList m_pages;
    OrderModel m_orderMod;
    Order_item m_orderItem;
    QString m_backMobile;
    QPointer<platform::TableView> m_baseTable;
    QPointer<SmileView> m_smileView;
    platform::CellHeightCache m_heightCache;
    QRVOrderCell* m_orderTemplate = nullptr;
    QRVAudioVideoCell* m_callTemplate = nullptr;
};
