/*
 * Places a heading and an amount one above the other, with a thin line along the top and bottom
 * edges. The geometry is worked out once, from the frame given to the constructor, and a later
 * resize does not move the children.
 */
#include "Controllers/Wallet/QRVProfitDetailTitle.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Wallet/Style.h"

QRVProfitDetailTitle::QRVProfitDetailTitle(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    fillBackground(this, Palette::kWhite);
    const int w = frame.width() - 10;
    // The 20 is 10 above, 5 between the labels and 5 below. A frame 60 high gives each label 20.
    const int h = (frame.height() - 20) / 2;
    m_titleLabel = plainLabel(this, QString(), WalletStyle::kProfitDetailCaption, QRect(10, 10, w, h));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: 10 + 20 - 1 = 29, so
    // the price starts at 29 + 1 + 5 = 35.
    m_priceLabel = plainLabel(
        this, QString(), WalletStyle::kIncomePrice, QRect(10, m_titleLabel->geometry().bottom() + 1 + 5, w, h));
    auto* top = new QWidget(this);
    fillBackground(top, WalletStyle::kLine);
    top->setGeometry(0, 0, frame.width(), 1);
    auto* bottom = new QWidget(this);
    fillBackground(bottom, WalletStyle::kLine);
    bottom->setGeometry(0, frame.height() - 1, frame.width(), 1);
}

QRVProfitDetailTitle* QRVProfitDetailTitle::profitDetailTitleWithFrame(const QRect& frame, QWidget* parent)
{
    return new QRVProfitDetailTitle(frame, parent);
}

void QRVProfitDetailTitle::setTitleStr(const QString& text)
{
    m_titleLabel->setText(text);
}

void QRVProfitDetailTitle::setPriceStr(const QString& text)
{
    m_priceLabel->setText(text);
}

void QRVProfitDetailTitle::setPriceColor(const QColor& color)
{
    setTextColor(m_priceLabel, color);
}
