/*
 * Fills a row with a service picture above its description and sets the row's height from both. A
 * detail without images gives the picture no room; one with images shows the given pixmap, or a
 * default figure while there is none.
 */
#include "Controllers/Orders/Detail/SevDetailCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Image.h"

#include <cmath>

using namespace DetailRowParts;

SevDetailCell::SevDetailCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Palette::kWhite);
    imgView = new QLabel(contentView());
    imgView->setScaledContents(true);
    desLab = OrderRowParts::label(contentView(), 14, Palette::kText, true);
    lineView = hairline(contentView());
}

void SevDetailCell::fillDataWithInfo(const OrderDetailModel& detail, const std::optional<QPixmap>& image)
{
    const int w = screenWidth();
    int top = 10;
    if (!detail.images.isEmpty()) {
        if (image && !image->isNull()) {
            // The picture fills the width and keeps its proportions: at w = 375, one of 710 x 400
            // becomes 355 x 200. The conversion to double keeps the division from dropping its
            // fraction.
            const int height = int(std::lround(double(w - 20) / image->width() * image->height()));
            imgView->setPixmap(*image);
            imgView->setGeometry(10, 10, w - 20, height);
        } else {
            imgView->setPixmap(platform::imageNamed(QStringLiteral("services-default-figure")));
            // The default figure is laid out at 300 : 225, so a width of 355 gives a height of
            // 266.
            imgView->setGeometry(10, 5, w - 20, int(std::lround((w - 20) / 300.0 * 225)));
        }
        imgView->show();
        // QRect::bottom() is one less than y + height, hence the + 1 before the gap of 10.
        top = imgView->geometry().bottom() + 1 + 10;
    } else {
        imgView->setGeometry(10, 5, w - 20, 0);
        imgView->hide();
    }
    desLab->setText(detail.descriptions);
    const int height
        = detail.descriptions.isEmpty() ? 0 : wrappedTextHeight(desLab->font(), detail.descriptions, w - 20);
    desLab->setGeometry(10, top, w - 20, height);
    // The line takes the last point of the row's height.
    lineView->setGeometry(0, top + height + 9, w, 1);
    resize(w, top + height + 10);
}
