#pragma once

#include "Models/Wallet/ProfitModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

// An income line: the signed amount, the patient and service, and the time.
class QRVProfitListCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVProfitListCell";

    explicit QRVProfitListCell(QWidget* parent = nullptr);

    void configureCellWithModel(const ProfitModel& model);
    // The height the filled cell needs.
    int fittingHeight() const;

    QLabel* priceLabel() const { return m_priceLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* detailLabel() const { return m_detailLabel; }

private:
    QLabel* m_priceLabel;
    QLabel* m_timeLabel;
    QLabel* m_detailLabel;
};
