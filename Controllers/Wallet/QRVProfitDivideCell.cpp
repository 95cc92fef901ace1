/*
 * Draws a table row as three columns parted by two vertical lines. The texts are filled in from
 * outside, and because the income text is centred by its measured height, the row has to be laid
 * out again after that text changes.
 */
#include "Controllers/Wallet/QRVProfitDivideCell.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Wallet/Style.h"

// Platform/ui/TableViewCell.h needs the whole table for its inline helpers.
#include "Platform/ui/TableView.h"

QRVProfitDivideCell::QRVProfitDivideCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    const LabelStyle column { .fontSize = 14, .color = WalletStyle::kValueGrey, .alignment = Qt::AlignCenter };
    m_nameLabel = plainLabel(this, QString(), column);
    m_percentageLabel = plainLabel(this, QString(), column);
    m_incomeLabel = new platform::AttributedLabel(this);
    m_lineOne = new QWidget(this);
    fillBackground(m_lineOne, WalletStyle::kLine);
    m_lineTwo = new QWidget(this);
    fillBackground(m_lineTwo, WalletStyle::kLine);
    setSeparatorInset(0);
}

void QRVProfitDivideCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // m_lineTwo is the last child the constructor creates and is null before that, so a layout
    // during construction stops here. Keep it last if children are added.
    if (!m_lineTwo)
        return;
    const int w = width();
    const int h = height();
    m_nameLabel->setGeometry(0, 0, w / 3, h);
    // Taking the difference of the two column edges leaves no pixel over: a width of 100 gives
    // edges at 33 and 66 and columns of 33, 33 and 34.
    m_percentageLabel->setGeometry(w / 3, 0, w * 2 / 3 - w / 3, h);
    const int textHeight = m_incomeLabel->heightForWidth(w - w * 2 / 3);
    // In a row 44 high, a text of 20 starts at (44 - 20) / 2 = 12.
    m_incomeLabel->setGeometry(w * 2 / 3, (h - textHeight) / 2, w - w * 2 / 3, textHeight);
    m_lineOne->setGeometry(w / 3, 0, 1, h);
    m_lineTwo->setGeometry(w * 2 / 3, 0, 1, h);
}
