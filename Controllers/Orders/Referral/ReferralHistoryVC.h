/*
 * Declares the screen that lists either a doctor's referrals or the income from them, with one
 * table serving both. The caller sets the type and the service model first; the setters only store
 * their values and start no load. Replies arrive in onRequestFinished, told apart by the two tags,
 * and the table asks this object for its rows, since it is its own data source and delegate. The
 * two lists are kept apart, so a row index has meaning only together with the current type.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Orders/ReferralHistoryModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Models/Wallet/IncomeModel.h"
#include "Platform/ui/RefreshHeader.h"

#include <QLabel>
#include <QList>
#include <QPointer>

// What came of the doctor's referral service: the referrals made (type 1), each opening its order,
// or the income they earned (type 2) under its total.
class ReferralHistoryVC final : public BaseViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate {
    Q_OBJECT
public:
    // The type starts at 0, which is neither of these two values, so a caller has to choose one
    // through setType.
    static constexpr unsigned kHistory = 1;
    static constexpr unsigned kIncome = 2;
    static constexpr auto kHistoryTag = "history";
    static constexpr auto kIncomeTag = "income";
    static constexpr auto kHistoryNote = "您可以在此查看转诊记录，点击记录可查看转诊详情。";
    static constexpr auto kIncomeNote
        = "您转诊的粉丝患者如成功与医生对接，并产生交易，您将会获得一定的报酬。成功转诊的收入明"
          "细将会在下方列表显示。";
    static constexpr int kIncomeHeadHeight = 50;

    explicit ReferralHistoryVC(QWidget* parent = nullptr);

    unsigned type() const { return m_type; }
    void setType(unsigned type) { m_type = type; }
    const DocSevListModel& docSevListModel() const { return m_docSevListModel; }
    void setDocSevListModel(const DocSevListModel& model) { m_docSevListModel = model; }
    const QList<ReferralHistoryModel>& historyList() const { return m_history; }
    const QList<IncomeModel>& incomeList() const { return m_income; }
    // This and the next two getters return null until the widget exists and again once it has been
    // destroyed, because the members behind them are QPointers. Check the result before using it.
    QWidget* headView() const { return m_headView; }
    QLabel* moneyLabel() const { return m_moneyLabel; }
    platform::TableView* tableView() const { return m_tableView; }

    // The income in yuan: "+" adds an amount, any other sign takes it away.
    static double totalOf(const QList<IncomeModel>& incomes);

    void initData();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString note() const;

    unsigned m_type = 0;
    DocSevListModel m_docSevListModel;
    QList<ReferralHistoryModel> m_history;
    QList<IncomeModel> m_income;
    // Qt parents may delete these widgets before this object goes; a QPointer then turns null
    // instead of dangling.
    QPointer<QWidget> m_headView;
    QPointer<QLabel> m_moneyLabel;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::RefreshHeader> m_header;
};
