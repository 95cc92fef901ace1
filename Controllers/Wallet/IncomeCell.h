#pragma once

#include "Controllers/Utils/Cells/BaseCell.h"
#include "Models/Wallet/IncomeListModel.h"

#include <QLabel>

// A wallet record's row: its kind and date on the left, its signed amount and state on the right.
class IncomeCell final : public BaseCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "walletcell";
    static constexpr int kHeight = 60;

    explicit IncomeCell(
        const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier), QWidget* parent = nullptr);

    void setIncomeModel(const IncomeListModel& model);
    const IncomeListModel& incomeModel() const { return m_incomeModel; }

    QLabel* typeL() const { return m_typeL; }
    QLabel* timeL() const { return m_timeL; }
    QLabel* moneyL() const { return m_moneyL; }
    QLabel* stateL() const { return m_stateL; }

    // The kind label a record gets: the fixed name of its kind, or one cut from its remark.
    static QString kindText(const IncomeListModel& model);

private:
    IncomeListModel m_incomeModel;
    QLabel* m_typeL;
    QLabel* m_timeL;
    QLabel* m_moneyL;
    QLabel* m_stateL;
};
