/*
 * Lays out the manager's card once, in the constructor, from the main screen's width;
 * setMangerInfoModle then only fills the avatar, name and number. It can be called again with a
 * newer model, as each call overwrites all three.
 */
#include "Controllers/Profile/ManagerHeaderView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QRegion>

namespace manager_header_view_detail {
constexpr int kAvatarSide = 85;
} // namespace manager_header_view_detail

ManagerHeaderView::ManagerHeaderView(QWidget* parent)
    : QWidget(parent)
{
    namespace d = manager_header_view_detail;
    const int w = platform::MainScreen::main().width();
    resize(w, kHeight);
    fillBackground(this, Palette::kWhite);
    topLine = new QWidget(this);
    topLine->setGeometry(0, 0, w, 1);
    fillBackground(topLine, Palette::kHairline);
    lineView = new QWidget(this);
    // One pixel high on the card's last row: y 114 of 115.
    lineView->setGeometry(0, kHeight - 1, w, 1);
    fillBackground(lineView, Palette::kHairline);
    docImgView = new QLabel(this);
    docImgView->setGeometry(15, 15, d::kAvatarSide, d::kAvatarSide);
    docImgView->setScaledContents(true);
    docImgView->setAccessibleName(QStringLiteral("头像"));
    // The elliptical mask on a square label cuts the picture to a circle, and the border radius of
    // half the side, 42.5, follows the same edge.
    docImgView->setMask(QRegion(docImgView->rect(), QRegion::Ellipse));
    LayerBorder::apply(docImgView, 0.5, Palette::kHairline, d::kAvatarSide / 2.0);
    mangerNameLab = plainLabel(this, {}, ProfileStyle::kHeaderName, QRect(115, 28, w - 130, 24));
    mangerPhoneLab = plainLabel(this, {}, ProfileStyle::kHeaderDetail, QRect(115, 60, w - 130, 20));
    // Plain text keeps QLabel from reading markup characters in a name or number as rich text.
    mangerNameLab->setTextFormat(Qt::PlainText);
    mangerPhoneLab->setTextFormat(Qt::PlainText);
}

void ManagerHeaderView::setMangerInfoModle(const ManagerinfoModel& model)
{
    RemoteImage::setImage(docImgView, model.avatar, QStringLiteral("admDefault"));
    mangerNameLab->setText(model.realname);
    mangerPhoneLab->setText(model.mobile);
}
