#pragma once

// TableViewCell.h alone does not compile: its inline tableView() needs the complete TableView.
#include "Models/Clinic/DivideModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// One share member of a cooperative service: the name, the role badge and the percent.
class PartenerDivideCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "PartenerDivideCell";
    static constexpr int kHeight = 50;

    explicit PartenerDivideCell(QWidget* parent = nullptr);

    void fillDataWithDivideModel(const DivideModel& model);
    // The badge's width for a member type; 0 for a type without a badge.
    static int badgeWidth(int type);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* badgeLabel() const { return m_badgeLabel; }
    QLabel* percentLabel() const { return m_percentLabel; }

private:
    QLabel* m_nameLabel;
    QLabel* m_badgeLabel;
    QLabel* m_percentLabel;
};
