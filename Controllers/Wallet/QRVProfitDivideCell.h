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
    QLabel* m_nameLabel = nullptr;
    QLabel* m_percentageLabel = nullptr;
    platform::AttributedLabel* m_incomeLabel = nullptr;
    QWidget* m_lineOne = nullptr;
    QWidget* m_lineTwo = nullptr;
};
