#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"

#include "Platform/ui/Image.h"

NavBarLeftBtn* NavBarLeftBtn::buttonWithTitle(const QString& title, const QString& imageName)
{
    return new NavBarLeftBtn(title, imageName);
}

NavBarLeftBtn::NavBarLeftBtn(const QString& title, const QString& imageName, QWidget* parent)
    : LayoutButton(parent)
{
    setTitle(title);
    setImage(platform::imageNamed(imageName));
}

// Fixed at x 2, y 0 whatever the content rectangle's origin: the title runs from the left edge to
// 8 points before the right one.
QRectF NavBarLeftBtn::titleRectForContentRect(const QRectF& contentRect) const
{
    return QRectF(2, 0, contentRect.width() - 10, contentRect.height());
}

QRectF NavBarLeftBtn::imageRectForContentRect(const QRectF& contentRect) const
{
    const QRectF title = titleRectForContentRect(contentRect);
    return QRectF(title.right() - 4, 2, 10, 10);
}
