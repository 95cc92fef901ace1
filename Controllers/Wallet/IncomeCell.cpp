/*
 * Shows one wallet record in four labels placed by offsets from the screen's edges. The
 * constructor creates the labels empty; setIncomeModel fills them and can be called again when the
 * row is reused, since it sets each label's text anew. The kind comes from kindText, while colour
 * and state text are chosen by the record's type, sign and state.
 */
#include "Controllers/Wallet/IncomeCell.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Wallet/Style.h"
#include "Platform/ui/MainScreen.h"

IncomeCell::IncomeCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseCell(Style::Subtitle, reuseIdentifier, parent)
{
    const int w = platform::MainScreen::main().width();
    setSelectionStyle(SelectionStyle::None);
    m_typeL = plainLabel(this, QString(), WalletStyle::kIncomeType, QRect(15, 5, 100, 20));
    m_timeL = plainLabel(this, QString(), WalletStyle::kIncomeTime, QRect(15, 35, 100, 20));
    m_moneyL = plainLabel(this, QString(), WalletStyle::kIncomeMoney, QRect(w - 175, 5, 160, 20));
    m_stateL = plainLabel(this, QString(), WalletStyle::kIncomeState, QRect(w - 115, 35, 100, 20));
}

QString IncomeCell::kindText(const IncomeListModel& model)
{
    // A type that matches no case leaves the switch and gets its text from the remark.
    switch (IncomeRecordType(model.type)) {
    case IncomeRecordType::Divide:
        return QStringLiteral("分成");
    case IncomeRecordType::Consumption:
        return model.minus == QLatin1String("-") ? QStringLiteral("消费") : QStringLiteral("退款");
    case IncomeRecordType::TopUp:
        return QStringLiteral("充值");
    case IncomeRecordType::Withdrawal:
        return QStringLiteral("提现");
    }
    const QString& remark = model.remark;
    if (remark.isEmpty())
        return QStringLiteral("历史数据");
    if (remark.size() == 1)
        return remark;
    if (remark.size() <= 5)
        return remark.left(2);
    // Only remarks of six characters or more get here, so positions 4 and 5 exist: "abcdefgh"
    // gives "ef".
    return remark.mid(4, 2);
}

void IncomeCell::setIncomeModel(const IncomeListModel& model)
{
    m_incomeModel = model;
    const int w = platform::MainScreen::main().width();
    m_typeL->setText(kindText(model));

    // The kept copy is changed, so incomeModel() returns the date with slashes.
    m_incomeModel.created_at.replace(u'-', u'/');
    m_timeL->setText(m_incomeModel.created_at.left(11));
    m_timeL->adjustSize();
    m_timeL->setFixedHeight(20);
    // Uses the fitted width, so it must follow adjustSize. With t as that width the label starts
    // at 25 + t and is w - 40 - t wide, so it ends at w - 15, in line with the amount.
    m_stateL->setGeometry(m_timeL->geometry().right() + 1 + 10, 35, w - 40 - m_timeL->width(), 20);

    const bool plus = model.minus == QLatin1String("+");
    QColor color = WalletStyle::kGreen;
    // Stays empty for an unlisted type or state, which clears the old text of a reused row.
    QString state;
    switch (model.type) {
    case int(IncomeRecordType::Withdrawal):
        color = model.minus == QLatin1String("-") ? WalletStyle::kRed : WalletStyle::kGreen;
        if (model.state == int(WithdrawalState::Review))
            state = QStringLiteral("提现审核");
        else if (model.state == int(WithdrawalState::Refused))
            state = QStringLiteral("审核失败");
        else if (model.state == int(WithdrawalState::Approved))
            state = model.minus == QLatin1String("-") ? QStringLiteral("审核成功") : QStringLiteral("审核失败");
        else if (model.state == int(WithdrawalState::PaidOut))
            state = QStringLiteral("提现成功");
        break;
    case int(IncomeRecordType::Divide):
    case int(IncomeRecordType::Consumption):
        color = plus ? WalletStyle::kGreen : WalletStyle::kRed;
        // Both values go in by one arg call, so a "%2" inside the user name is not taken for a
        // placeholder.
        state = QStringLiteral("%1 %2").arg(
            model.user_name, model.service_type == 5 ? QStringLiteral("视频咨询") : QStringLiteral("语音咨询"));
        break;
    case 0:
    case 5:
        color = plus ? WalletStyle::kGreen : WalletStyle::kRed;
        state
            = QStringLiteral("%1 %2").arg(model.user_name, model.remark.size() > 3 ? model.remark.left(4) : QString());
        break;
    case int(IncomeRecordType::TopUp):
        if (model.state == 20)
            state = QStringLiteral("充值成功");
        else if (model.state == 10)
            state = QStringLiteral("充值失败");
        break;
    default:
        break;
    }
    m_stateL->setText(state);
    setTextColor(m_moneyL, color);
    // The sign is put in front as text: "-" and 12.5 give "-12.50元".
    m_moneyL->setText(model.minus + QString::asprintf("%.2f元", model.money));
}
