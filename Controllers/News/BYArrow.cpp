/*
 * Draws a fixed-size arrow over a plain white button and passes each click on to arrowBtnClick, if
 * the owner has set one.
 */
#include "Controllers/News/BYArrow.h"

#include "Controllers/Base/Palette.h"
#include "Platform/ui/Image.h"

#include <QPainter>

BYArrow::BYArrow(QWidget* parent)
    : platform::Button(parent)
{
    setBackgroundColor(Palette::kWhite);
    setAccessibleName(QStringLiteral("频道"));
    connect(this, &QAbstractButton::clicked, this, &BYArrow::ArrowClick);
}

void BYArrow::ArrowClick()
{
    if (arrowBtnClick)
        arrowBtnClick();
}

QRect BYArrow::imageRectForContentRect(const QRect& contentRect) const
{
    return QRect((contentRect.width() - kImageSide) / 2, 10, kImageSide, kImageSide);
}

void BYArrow::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that its background does not cover the arrow.
    platform::Button::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(imageRectForContentRect(rect()), platform::imageNamed(QStringLiteral("chat_news_under")));
}
