#pragma once

#include "Controllers/Base/Palette.h"
#include "Models/Orders/ReferralHistoryModel.h"
#include "Models/Wallet/IncomeModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// A row of the referral history (what was referred, when) or of the referral income (what was
// earned, when, and the signed amount in green, or red for type 0).
class ReferralHistoryCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "ReferralHistoryCell";
    static constexpr int kHeight = 70;
    static inline const QColor kIncomeColor = Palette::kGreen;
    static inline const QColor kRedColor = Palette::kSystemRed;

    explicit ReferralHistoryCell(QWidget* parent = nullptr);

    void setReferralHistoryModel(const ReferralHistoryModel& model);
    void setIncomeModel(const IncomeModel& model);

    // "2016/03/05 09:07:30" as "2016/3/5 09:07"; a text of another form is shown as it came.
    static QString dateText(const QString& createdAt);
    // The amount with the sign the server gives, "%@%.2f元".
    static QString moneyText(const IncomeModel& model);

    QLabel* titleView;
    QLabel* detailView;
    QLabel* moneyView;

protected:
    void layoutSubviews() override;
};
