/*
 * Declares the page that shows the balance and the paged wallet records. The controller is both
 * data source and delegate of its own table, so the table's callbacks and the network answers work
 * on the same array. Paging state lives in m_pages, and the paging getters forward to it.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/PagedList.h"
#include "Models/Wallet/IncomeListModel.h"
#include "Models/Wallet/KDWReturnsDetailedModel.h"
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
    // The two tags tell onRequestFinished whether to replace the list or extend it, so they must
    // stay different.
    static constexpr auto kFirstPageTag = "income";
    static constexpr auto kNextPageTag = "upDataMsg";
    // Not Latin-1, so it has to be converted with QString::fromUtf8, unlike the tags.
    static constexpr auto kNoMoreText = "没有更多";

    explicit WalletDetailViewController(QWidget* parent = nullptr);

    double balance() const { return m_balance; }
    // Does not redraw: a table already on screen shows the new value after its next reload.
    void setBalance(double balance) { m_balance = balance; }
    const QList<IncomeListModel>& incomeArray() const { return m_incomeArray; }
    int pageindex() const { return m_pages.pageindex(); }
    int pagesize() const { return m_pages.pagesize(); }
    int pagecount() const { return m_pages.pagecount(); }
    platform::TableView* tableView() const { return m_tableView; }
    platform::RefreshHeader* refreshHeader() const { return m_pages.header(); }
    // Null until a first page has reported more than one page.
    platform::RefreshFooter* refreshFooter() const { return m_pages.footer(); }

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
    // Empty until the first successful answer.
    std::optional<KDWReturnsDetailedModel> m_income;
    // Shown in section 1 by index, so a change needs a table reload to keep rows and records in
    // step.
    QList<IncomeListModel> m_incomeArray;
    PagedList m_pages;
    // Null before viewDidLoad and again once the table is destroyed, hence the check before
    // reloading.
    QPointer<platform::TableView> m_tableView;
};
