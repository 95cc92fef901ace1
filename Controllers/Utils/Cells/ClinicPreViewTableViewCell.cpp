/*
 * Sizes a 44-high row from the screen width as it is built and places its title and value labels;
 * later width changes do not move them.
 */
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

ClinicPreViewTableViewCell::ClinicPreViewTableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
    , m_titleL(new QLabel(contentView()))
    , m_stateLab(new QLabel(contentView()))
{
    const int screenWidth = platform::MainScreen::main().width();
    resize(screenWidth, 44);
    m_titleL->setGeometry(20, 0, 100, 44);
    styleLabel(m_titleL, {});

    m_stateLab->setGeometry(130, 0, screenWidth - 160, 44);
    // At 414 the value is 254 wide and moves to x 125, ending 35 before the edge.
    if (screenWidth > 375)
        m_stateLab->move(screenWidth - 35 - m_stateLab->width(), 0);
    styleLabel(m_stateLab, { .color = kValueColor, .alignment = Qt::AlignRight | Qt::AlignVCenter });
}
