#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/IncomeListModel.h"
#include "Models/KDWReturnsDetailedModel.h"
#include "Platform/ui/RefreshFooter.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QList>
#include <QPointer>

// "收入明细": the balance and, below it, the wallet records ten a page, with pull-to-refresh and
// load-more. A tap on a record opens its detail.
class WalletDetailViewController final : public BaseViewController,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kFirstPageTag = "income";
    static constexpr auto kNextPageTag = "upDataMsg";
    static constexpr auto kNoMoreText = "没有更多";

    explicit WalletDetailViewController(QWidget* parent = nullptr);

    double balance() const { return m_balance; }
    void setBalance(double balance) { m_balance = balance; }
    const QList<IncomeListModel>& incomeArray() const { return m_incomeArray; }
    int pageindex() const { return m_pageindex; }
    int pagesize() const { return m_pagesize; }
    int pagecount() const { return m_pagecount; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    platform::RefreshFooter* refreshFooter() const { return m_footer; }

    void headerRereshing();
    void footerRereshing();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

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

private:
    void takePage(const KDWReturnsDetailedModel& page);

    double m_balance = 0;
    std::optional<KDWReturnsDetailedModel> m_income;
    QList<IncomeListModel> m_incomeArray;
    int m_pageindex = 0;
    int m_pagesize = 0;
    int m_pagecount = 0;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<platform::RefreshFooter> m_footer;
};
