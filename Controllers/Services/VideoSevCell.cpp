/*
 * Lays out a row of two plain-text labels, splitting the cell's width in half on every resize.
 */
#include "Controllers/Services/VideoSevCell.h"

#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"

VideoSevCell::VideoSevCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_leftLabel(new QLabel(contentView()))
    , m_rightLabel(new QLabel(contentView()))
{
    styleLabel(m_leftLabel, { .fontSize = 16, .color = ServicesStyle::kTitleColor });
    styleLabel(m_rightLabel,
        { .fontSize = 15, .color = ServicesStyle::kDescriptionColor, .alignment = Qt::AlignRight | Qt::AlignVCenter });
    m_leftLabel->setTextFormat(Qt::PlainText);
    m_rightLabel->setTextFormat(Qt::PlainText);
    setSelectionStyle(SelectionStyle::None);
}

void VideoSevCell::resizeEvent(QResizeEvent* event)
{
    platform::TableViewCell::resizeEvent(event);
    // The value ends clear of the disclosure indicator; rows without one have no value.
    const int w = width();
    // At width 320 the name spans 15 to 160 and the value 160 to 285. Both edges derive from w /
    // 2, so the labels do not overlap even at odd widths, and 35 points stay free at the right.
    m_leftLabel->setGeometry(15, 0, w / 2 - 15, height());
    m_rightLabel->setGeometry(w / 2, 0, w / 2 - 35, height());
}
