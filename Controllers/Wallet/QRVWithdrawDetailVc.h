#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Wallet/IncomeListModel.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>

#include "Controllers/Utils/Widgets/PMTCustomView.h"

// "详情" of a top-up, a consumption or refund, or a withdrawal: the state and signed amount on top and
// the record's captioned values below, as the server details them.
class QRVWithdrawDetailVc final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kWithdrawTag = "Withdraw";
    static constexpr auto kConsumptionTag = "Consumption";
    static constexpr auto kTopUpTag = "TopUp";

    explicit QRVWithdrawDetailVc(QWidget* parent = nullptr);

    void setModel(const IncomeListModel& model) { m_model = model; }
    const IncomeListModel& model() const { return m_model; }
    // 0 top-up, 1 consumption, 2 withdrawal; any other kind asks for nothing.
    void setDetailsType(uint detailsType) { m_detailsType = detailsType; }
    uint detailsType() const { return m_detailsType; }

    QLabel* stateLabel() const { return m_stateLabel; }
    QLabel* moneyLabel() const { return m_moneyLabel; }
    PMTCustomView* customView() const { return m_customView; }
    const QStringList& captions() const { return m_captions; }
    const QStringList& values() const { return m_values; }

    // "**** **** **** " and the last four characters; a shorter card text as it came.
    static QString maskedCard(const QString& card);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void send(const QString& tag, const char* type);
    void initUIWithState(
        const QString& state, const QString& money, const QStringList& titArr, const QStringList& contentArr);

    IncomeListModel m_model;
    uint m_detailsType = 0;
    QPointer<QLabel> m_stateLabel;
    QPointer<QLabel> m_moneyLabel;
    QPointer<PMTCustomView> m_customView;
    QStringList m_captions;
    QStringList m_values;
};
