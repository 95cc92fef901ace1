/*
 * Builds one cell that can serve as three kinds of form row. The constructor creates both labels
 * and the text field once, layoutSubviews places them all whatever is visible, and
 * fillDataWithAddress picks which of them show.
 */
#include "Controllers/Map/LocationCell.h"

#include "Controllers/Map/Style.h"

LocationCell::LocationCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    m_titleLab = plainLabel(contentView(), QString(), MapStyle::kFormTitle);
    m_cityLab = plainLabel(contentView(), QString(), MapStyle::kFormValue);
    m_textF = textField(contentView(), QStringLiteral("详细地址"), QString(), QRect());
    m_textF->setFrame(false);
    QFont f = m_textF->font();
    f.setPixelSize(16);
    m_textF->setFont(f);
    setSelectionStyle(SelectionStyle::None);
}

void LocationCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The value's right edge stands 30 points in from the cell's, clear of the disclosure indicator.
    const int valueRight = width() - 30;
    m_titleLab->setGeometry(10, 0, std::max(0, w - 20), h);
    // The value starts at 100, so a title starting at 10 has 90 clear before the two overlap. A
    // cell 320 wide gives a value width of 190; below 130 the width is held at zero.
    m_cityLab->setGeometry(100, 0, std::max(0, valueRight - 100), h);
    m_textF->setGeometry(10, 0, std::max(0, w - 20), h);
}

void LocationCell::fillDataWithAddress(const QString& address, const QString& title, int sectionIndex)
{
    // Each handled section sets the visibility of all three widgets, since a reused cell may still
    // show another section's layout. An unknown section changes nothing.
    switch (sectionIndex) {
    case 0:
        m_textF->hide();
        m_titleLab->show();
        m_cityLab->show();
        m_titleLab->setText(title);
        m_cityLab->setText(address);
        break;
    case 1:
        m_textF->show();
        m_textF->setPlaceholderText(QStringLiteral("详细地址"));
        m_textF->setText(address);
        m_titleLab->hide();
        m_cityLab->hide();
        break;
    case 2:
        m_textF->hide();
        m_cityLab->hide();
        m_titleLab->show();
        m_titleLab->setText(title);
        break;
    default:
        break;
    }
}
