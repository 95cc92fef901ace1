/*
 * Draws the desk card by scaling a fixed design to the real size. Horizontal measures are
 * multiplied by a unit taken from the screen's width, vertical ones by a unit taken from the
 * view's height. The constructor places everything once, with empty texts; the name and good-at
 * setters then adjust the frames that depend on their text. The remaining labels and pictures are
 * filled from outside through the public pointers.
 */
#include "Controllers/Gift/GiftView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Gift/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace gift_view_detail {

QRect frameOf(qreal x, qreal y, qreal w, qreal h)
{
    // Rounding happens here, at the end, so fractions are not lost while offsets are added up.
    return QRectF(x, y, w, h).toRect();
}

LabelStyle white(int size, bool bold = false)
{
    return LabelStyle { .fontSize = size, .bold = bold, .color = Palette::kWhite };
}

} // namespace gift_view_detail

GiftView::GiftView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    namespace d = gift_view_detail;
    // Must come first: yUnit reads the view's height and the background its rect.
    setGeometry(frame);
    const qreal x = xUnit();
    const qreal y = yUnit();
    backGroundImgView = imageView(this, QStringLiteral("card_bg.png"), rect());
    backGroundImgView->setAutoFillBackground(true);
    fillBackground(backGroundImgView, GiftStyle::kGreen);
    QWidget* bg = backGroundImgView;
    headImgView = new QLabel(bg);
    headImgView->setGeometry(d::frameOf(70 * x, 40 * y, 55 * x, 55 * x));
    headImgView->setScaledContents(true);
    headImgView->setAccessibleName(QStringLiteral("头像"));
    // The unrounded twin of the label's frame, used to derive the others. QRectF::right() is the
    // true edge, so no + 1 is needed here.
    const QRectF avatar = QRectF(70 * x, 40 * y, 55 * x, 55 * x);
    docNameLab
        = plainLabel(bg, {}, d::white(17, true), d::frameOf(avatar.right() + 5 * x, avatar.top(), 80 * x, 18 * y));
    const QRectF name = QRectF(avatar.right() + 5 * x, avatar.top(), 80 * x, 18 * y);
    positionLab
        = plainLabel(bg, {}, d::white(10), d::frameOf(name.right() + 5 * x, name.bottom() - 15 * y, 50 * x, 15 * y));
    const QRectF hospital(avatar.right() + 5 * x, name.bottom() + 5 * y, 135 * x, 15 * y);
    hospitalLab = plainLabel(bg, {}, d::white(10), hospital.toRect());
    departmentLab
        = plainLabel(bg, {}, d::white(10), d::frameOf(hospital.left(), hospital.bottom() + 5 * y, 135 * x, 15 * y));
    const qreal qrSide = 65 * x;
    // Centred across, and 25 units above the middle. At 320 × 410 the square starts at 127.5,
    // 147.5 and ends at 212.5.
    const QRectF qr((width() - qrSide) / 2, height() / 2.0 - 25 * y - qrSide / 2, qrSide, qrSide);
    ewmImgView = new QLabel(bg);
    ewmImgView->setGeometry(qr.toRect());
    ewmImgView->setScaledContents(true);
    ewmImgView->setAccessibleName(QStringLiteral("二维码"));
    const QRectF caption(avatar.left(), qr.bottom() + 22 * y, 185 * x, 12 * y);
    goodAtCaptionLab
        = plainLabel(bg, QString::fromUtf8(kGoodAtCaption), GiftStyle::kCardGoodAtCaption, caption.toRect());
    // Has no height until setGoodAtStr measures a text.
    goodAtLab
        = plainLabel(bg, {}, GiftStyle::kCardGoodAt, d::frameOf(avatar.left() + 2 * x, caption.bottom(), 185 * x, 0));
}

qreal GiftView::xUnit() const
{
    return platform::MainScreen::main().width() / kDesignWidth;
}

qreal GiftView::yUnit() const
{
    // kDesignHeight is a qreal, so this is no integer division: a height of 480 gives about 1.17.
    return height() / kDesignHeight;
}

void GiftView::setGoodAtStr(const QString& text)
{
    m_goodAtStr = text;
    goodAtLab->setText(text);
    const int cap = int(std::lround(kGoodAtCap * yUnit()));
    const QRect r = goodAtLab->geometry();
    // Only the height changes, so a shorter text later makes the label shrink again.
    goodAtLab->setGeometry(r.x(), r.y(), r.width(), wrappedTextHeight(goodAtLab->font(), text, r.width(), cap));
}

void GiftView::setDocNameStr(const QString& text)
{
    m_docNameStr = text;
    docNameLab->setText(text);
    const qreal cap = kNameCap * xUnit();
    const int measured = QFontMetrics(docNameLab->font()).horizontalAdvance(text);
    // On a 375 wide screen the limit is 88 × 1.17 = 103.125, cut to 103.
    const int w = std::min(measured, int(std::floor(cap)));
    const QRect r = docNameLab->geometry();
    docNameLab->setGeometry(r.x(), r.y(), w, r.height());
    // Moves without changing width. At 320 a name 40 wide starts at 130 and puts the title at 173.
    positionLab->move(docNameLab->x() + w + int(std::lround(3 * xUnit())), positionLab->y());
}
