/*
 * Styles two labels once and places them on each layout pass, so they follow the row's current
 * width.
 */
#include "Controllers/Utils/Cells/LRCell.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

LRCell::LRCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    Llab = plainLabel(contentView(), {}, LabelStyle { .fontSize = 17, .color = kLeftColor });
    Rlab = plainLabel(contentView(), {},
        LabelStyle { .fontSize = 17, .color = kRightColor, .alignment = Qt::AlignRight | Qt::AlignVCenter });
    resize(platform::MainScreen::main().width(), kHeight);
}

void LRCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int half = width() / 2;
    Llab->setGeometry(15, 0, half - 15, height());
    // The odd pixel goes to the right label: at 375 the widths are 172 and 173.
    Rlab->setGeometry(half, 0, width() - half - 15, height());
}
