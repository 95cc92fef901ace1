/*
 * Draws one income or refund row as three stacked labels and reports the height they take. The
 * constructor places the labels once; each fill then sets texts and colours, fits the middle label
 * to its wrapped text and moves the time label below it. fittingHeight reads that layout, so call
 * it after the fill.
 */
#include "Controllers/Wallet/QRVProfitListCell.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Wallet/Style.h"
#include "Platform/ui/MainScreen.h"

// Platform/ui/TableViewCell.h needs the whole table for its inline helpers.
#include "Platform/ui/TableView.h"

namespace profit_list_cell_detail {

// Covers the left margin of 15 and leaves 35 on the right: a screen 375 wide gives labels 325
// wide.
constexpr int kTextWidthInset = 50;

} // namespace profit_list_cell_detail

QRVProfitListCell::QRVProfitListCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setAccessoryType(AccessoryType::DisclosureIndicator);
    setSelectionStyle(SelectionStyle::None);
    const int w = platform::MainScreen::main().width() - profit_list_cell_detail::kTextWidthInset;
    m_priceLabel = plainLabel(this, QString(), WalletStyle::kProfitPrice, QRect(15, 10, w, 22));
    m_detailLabel = plainLabel(this, QString(), WalletStyle::kProfitDetail, QRect(15, 38, w, 18));
    m_timeLabel = plainLabel(this, QString(), WalletStyle::kProfitTime, QRect(15, 60, w, 16));
}

void QRVProfitListCell::configureCellWithModel(const ProfitModel& model)
{
    // A status that is not a number converts to 0 and so lands in the refund branch.
    if (model.status.toInt() == 1) {
        setTextColor(m_priceLabel, WalletStyle::kGreen);
        m_priceLabel->setText(QStringLiteral("+") + QString::asprintf("%.2f", model.amount));
        m_detailLabel->setText(QStringLiteral("%1-%2-收益发放").arg(model.user_name, model.service_name));
    } else {
        setTextColor(m_priceLabel, WalletStyle::kOrange);
        m_priceLabel->setText(QStringLiteral("-") + QString::asprintf("%.2f", model.amount));
        m_detailLabel->setText(QStringLiteral("%1-%2-退款").arg(model.user_name, model.service_name));
    }
    m_timeLabel->setText(model.created_at);
    const int w = m_detailLabel->width();
    m_detailLabel->resize(w, wrappedTextHeight(m_detailLabel->font(), m_detailLabel->text(), w));
    // QRect::bottom() is top + height - 1, hence the + 1. A detail text 36 high puts the time at
    // 38 + 36 + 4 = 78, and fittingHeight then gives 78 + 16 + 10 = 104.
    m_timeLabel->move(15, m_detailLabel->geometry().bottom() + 1 + 4);
}

int QRVProfitListCell::fittingHeight() const
{
    return m_timeLabel->geometry().bottom() + 1 + 10;
}
