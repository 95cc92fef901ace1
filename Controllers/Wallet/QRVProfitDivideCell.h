#pragma once

#include "Platform/ui/AttributedLabel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

// A row of an order's split: the member, their percent and their income, in three columns.
class QRVProfitDivideCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVProfitDivideCell";

    explicit QRVProfitDivideCell(QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* percentageLabel() const { return m_percentageLabel; }
    platform::AttributedLabel* incomeLabel() const { return m_incomeLabel; }

    void layoutSubviews() override;

private:
    QLabel* m_nameLabel;
    QLabel* m_percentageLabel;
    platform::AttributedLabel* m_incomeLabel;
    QWidget* m_lineOne;
    QWidget* m_lineTwo;
};
