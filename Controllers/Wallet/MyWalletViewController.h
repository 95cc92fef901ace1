/*
 * Declares the wallet page, a controller that serves as data source and delegate for its own
 * table. The opener hands over the balance as a plain number. OutMoneyViewController reports an
 * accepted withdrawal through the notification named here, so the two pages need no pointer to
 * each other.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QPointer>

// "我的钱包": the balance, with the way to the wallet records and to a withdrawal. The balance is the
// opener's until a withdrawal is accepted; then it is read again from the user's record.
class MyWalletViewController final : public BaseViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kDoctorTag = "doctor";
    static constexpr auto kManagerTag = "manager";
    // OutMoneyViewController posts this name when its withdrawal request is answered with status
    // 200. Poster and observer must use the same constant, or the message is lost without an
    // error.
    static constexpr auto kMentionSuccess = "mentionSuccess";

    explicit MyWalletViewController(QWidget* parent = nullptr);
    ~MyWalletViewController() override;

    double balance() const { return m_balance; }
    // Stores the number only and leaves the m_money label as it is, so a balance set after the
    // label was filled does not show by itself.
    void setBalance(double balance) { m_balance = balance; }
    QLabel* money() const { return m_money; }
    platform::TableView* tableView() const { return m_tableView; }

    void refreshData();
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    double m_balance = 0;
    // QPointer turns null when Qt deletes the widget, so these hold no ownership and may be null.
    QPointer<QLabel> m_money;
    QPointer<platform::TableView> m_tableView;
    platform::NotificationCenter::ObserverId m_observer = 0;
};
