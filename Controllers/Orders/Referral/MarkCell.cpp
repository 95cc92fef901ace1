/*
 * Keeps the tick state and its picture in step and lays the row out. A click runs markAction(),
 * which goes through setTicked() and then calls the block if one is set.
 */
#include "Controllers/Orders/Referral/MarkCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

namespace {
constexpr int kTouchSide = 44;
} // namespace

MarkCell::MarkCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    titleLab = plainLabel(contentView(), {}, OrdersStyle::kRowTitle);
    markBtn = new platform::Button(contentView());
    markBtn->setAccessibleName(QStringLiteral("同意转诊条款协议"));
    markBtn->setImage(platform::imageNamed(QString::fromLatin1(kUnticked)));
    connect(markBtn, &QAbstractButton::clicked, this, [this] { markAction(); });
    resize(platform::MainScreen::main().width(), kHeight);
}

void MarkCell::markAction()
{
    // The flip comes first, so isTicked() called from inside the block agrees with the value the
    // block receives.
    setTicked(!m_ticked);
    if (m_block)
        m_block(m_ticked);
}

void MarkCell::setTicked(bool ticked)
{
    m_ticked = ticked;
    markBtn->setImage(platform::imageNamed(QString::fromLatin1(ticked ? kTicked : kUnticked)));
}

void MarkCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // On a row 375 wide the title runs from 15 to 321 and the touch area from 326 to 370.
    titleLab->setGeometry(15, 0, width() - 15 - kTouchSide - 10, height());
    // The 30-point box sits inside a touch area of 44.
    markBtn->setGeometry(width() - kTouchSide - 5, (height() - kTouchSide) / 2, kTouchSide, kTouchSide);
}
