/*
 * Shows the chosen pictures as a row of tiles beside an add button and reports clicks to a
 * delegate. The static factory builds the fixed parts, including the add button whose width
 * setImageArray() needs. A new picture list replaces the whole tile container, so tile indexes
 * match the positions in the list.
 */
#include "Controllers/Orders/Detail/UpLoadImageView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Button.h"

#include <QPixmap>

UpLoadImageView::UpLoadImageView(QWidget* parent)
    : QWidget(parent)
{
}

UpLoadImageView* UpLoadImageView::uploadImageViewWithPoint(const QPoint& point, QWidget* parent)
{
    auto* view = new UpLoadImageView(parent);
    const int w = DetailRowParts::screenWidth();
    // One point more than kHeight leaves room for the lower hairline at y = kHeight.
    view->setGeometry(point.x(), point.y(), w, kHeight + 1);
    fillBackground(view, Palette::kWhite);
    DetailRowParts::hairline(view)->setGeometry(0, 0, w, 1);
    DetailRowParts::hairline(view)->setGeometry(0, kHeight, w, 1);
    plainLabel(view, QStringLiteral("上传图片"), OrdersStyle::kRowTitle, QRect(10, 0, 100, kHeight));
    view->m_add
        = imageButton(view, QStringLiteral("add_image"), QStringLiteral("添加图片"), QRect(w - 44, 5, kTile, kTile));
    connect(view->m_add, &QAbstractButton::clicked, view, &UpLoadImageView::addImage);
    return view;
}

platform::Button* UpLoadImageView::tile(int index) const
{
    if (!m_tiles)
        return nullptr;
    // Tiles are found by the "tag" that setImageArray() gives them; an index without a tile
    // answers null.
    for (auto* b : m_tiles->findChildren<platform::Button*>(Qt::FindDirectChildrenOnly))
        if (b->property("tag").toInt() == index)
            return b;
    return nullptr;
}

void UpLoadImageView::setImageArray(const QList<QImage>& images)
{
    m_images = images;
    // The QPointer becomes null with the deletion, so an empty list leaves m_tiles null and not
    // dangling.
    if (m_tiles)
        delete m_tiles.data();
    const int n = int(images.size());
    if (n == 0)
        return;
    const int w = DetailRowParts::screenWidth();
    m_tiles = new QWidget(this);
    // Up to three tiles end where the add button begins: at w = 375, two start at 243 and end at
    // 331. Four start at 199, which puts the last one at 331, over the add button.
    const int x = n >= kMaxPictures ? w - 176 : w - n * 44 - m_add->width() - 10;
    m_tiles->setGeometry(x, 0, n * 44, kHeight);
    for (int i = 0; i < n; ++i) {
        auto* button = new platform::Button(m_tiles);
        button->setProperty("tag", i);
        button->setAccessibleName(QStringLiteral("图片%1").arg(i + 1));
        // Scaling covers a square of twice the tile's side and keeps the proportions, so 200 x 100
        // becomes 136 x 68.
        const QPixmap picture = QPixmap::fromImage(
            images[i].scaled(kTile * 2, kTile * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        button->setBackgroundImage(picture);
        // The same picture for the pressed state keeps the tile from changing its image under a
        // click.
        button->setBackgroundImage(picture, platform::Button::State::Highlighted);
        button->setGeometry(i * 44, 5, kTile, kTile);
        connect(button, &QAbstractButton::clicked, this, [this, i] { ImageBtnClick(i); });
    }
    m_tiles->show();
    // The container must lie above the add button so that the fourth tile receives the clicks
    // there.
    m_tiles->raise();
}

void UpLoadImageView::addImage()
{
    if (m_delegate)
        m_delegate->upLoadImageViewDidClickAddImageBtn(this);
}

void UpLoadImageView::ImageBtnClick(int index)
{
    if (m_delegate)
        m_delegate->upLoadImageViewDidClickBtn(this, index);
}
