/*
 * Splits a button's content rectangle into a title part and a picture part of fixed width that
 * begins where the title ends.
 */
#include "Controllers/Orders/List/QRVNavButton.h"

#include "Platform/ui/Image.h"

QRVNavButton* QRVNavButton::buttonWithTitle(const QString& title, const QString& imageName)
{
    return new QRVNavButton(title, imageName);
}

QRVNavButton::QRVNavButton(const QString& title, const QString& imageName, QWidget* parent)
    : LayoutButton(parent)
{
    setTitle(title);
    setImage(platform::imageNamed(imageName));
}

QRectF QRVNavButton::titleRectForContentRect(const QRectF& contentRect) const
{
    return QRectF(0, contentRect.y(), contentRect.width() - kImageWidth, contentRect.height());
}

QRectF QRVNavButton::imageRectForContentRect(const QRectF& contentRect) const
{
    // Taking the left edge from the title's rectangle keeps the two parts adjoining: in a width of
    // 100 the title ends at 76 and the picture fills 76 to 100.
    const QRectF title = titleRectForContentRect(contentRect);
    return QRectF(title.right(), contentRect.y(), kImageWidth, contentRect.height());
}
