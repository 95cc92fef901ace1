/*
 * Lays out a doctor's card by hand from the width and height given to the constructor; a later
 * resize moves nothing. The setters only store their value, except that the good-at one also
 * starts the build, which reads both. Inside the build many frames are derived from the geometry
 * of labels made earlier, so the order of creation matters.
 */
#include "Controllers/Gift/DocGiftInfoView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Gift/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/TopAlignedLabel.h"

#include <QFontMetrics>
#include <algorithm>

namespace doc_gift_info_detail {
constexpr int kAvatarSide = 75;
constexpr int kQrSide = 90;
constexpr int kNameWidth = 100;
constexpr int kNameHeight = 21;
constexpr int kLineHeight = 17;
} // namespace doc_gift_info_detail

DocGiftInfoView::DocGiftInfoView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
}

void DocGiftInfoView::setDoctorInfoModel(const DoctorInfoModel& model)
{
    if (m_doctorInfoModel)
        return;
    m_doctorInfoModel = model;
}

void DocGiftInfoView::setGoodAtStr(const QString& text)
{
    if (m_goodAtStr)
        return;
    // Stored before build, which dereferences this optional without checking it.
    m_goodAtStr = text;
    build();
}

void DocGiftInfoView::build()
{
    namespace d = doc_gift_info_detail;
    // If no doctor was set, a default model fills in, so the card is still built.
    const DoctorInfoModel doctor = m_doctorInfoModel.value_or(DoctorInfoModel());
    const int w = width();
    const int h = height();
    const LabelStyle white12 { .fontSize = 12, .bold = true, .color = Palette::kWhite };
    backGroundImgView = imageView(this, QStringLiteral("preview_bg"), rect());
    backGroundImgView->setAutoFillBackground(true);
    fillBackground(backGroundImgView, GiftStyle::kGreen);
    QWidget* bg = backGroundImgView;
    headImgView = new QLabel(bg);
    headImgView->setGeometry(30, 20, d::kAvatarSide, d::kAvatarSide);
    headImgView->setScaledContents(true);
    headImgView->setAccessibleName(QStringLiteral("头像"));
    RemoteImage::setImage(headImgView, doctor.avatar, QStringLiteral("docDefault"));
    const QRect avatar = headImgView->geometry();
    // QRect::right() and bottom() lie one short of the edge, hence the + 1 before each gap: the
    // avatar spans 30 to 105, so the name starts at 115.
    docNameLab = plainLabel(bg, doctor.realname, GiftStyle::kDoctorName,
        QRect(avatar.right() + 1 + 10, avatar.top(), d::kNameWidth, d::kNameHeight));
    // The label shrinks to the text, up to 100, so that the title can follow a short name closely.
    const int nameWidth = std::min(d::kNameWidth, QFontMetrics(docNameLab->font()).horizontalAdvance(doctor.realname));
    docNameLab->resize(nameWidth, d::kNameHeight);
    const QRect name = docNameLab->geometry();
    // Shares the name's bottom edge and takes the rest of the row, ending 10 before the card's
    // right side. With w = 280 and a name 60 wide it starts at 185 and gets 85.
    positionLab = plainLabel(bg, doctor.title, white12,
        QRect(name.right() + 1 + 10, name.bottom() + 1 - d::kLineHeight,
            std::max(0, w - 40 - d::kAvatarSide - nameWidth - 20), d::kLineHeight));
    const int textWidth = w - 40 - d::kAvatarSide - 10;
    hospitalLab = plainLabel(
        bg, doctor.hospital, white12, QRect(name.left(), name.bottom() + 1 + 10, textWidth, d::kLineHeight));
    departmentLab = plainLabel(bg, doctor.projectname, white12,
        QRect(name.left(), hospitalLab->geometry().bottom() + 1 + 10, textWidth, d::kLineHeight));
    ewmImgView = new QLabel(bg);
    ewmImgView->setGeometry((w - d::kQrSide) / 2, (h - d::kQrSide) / 2, d::kQrSide, d::kQrSide);
    ewmImgView->setScaledContents(true);
    ewmImgView->setAccessibleName(QStringLiteral("二维码"));
    RemoteImage::setImage(ewmImgView, quordoctorApi::getServerApi(endpoint::qrcodePrefix) + QString::number(doctor.id),
        QStringLiteral("two-dimensionalcode130.png"));
    // Integer arithmetic: for a height of 397 the caption starts at 264 + 5 = 269, and the text
    // below it at 294.
    goodAtCaptionLab = plainLabel(bg, QString::fromUtf8(kGoodAtCaption), GiftStyle::kGoodAtCaption,
        QRect(avatar.left(), 2 * h / 3 + 5, w - 60, 20));
    goodAtLab = new platform::TopAlignedLabel(bg);
    styleLabel(goodAtLab, GiftStyle::kGoodAt);
    goodAtLab->setNumberOfLines(kGoodAtLines);
    goodAtLab->setGeometry(avatar.left(), goodAtCaptionLab->geometry().bottom() + 1 + 5, w - 60, 80);
    goodAtLab->setText(*m_goodAtStr);
    // Qt does not show children added to a parent that is already visible, so they are shown
    // explicitly.
    for (QWidget* child : bg->findChildren<QWidget*>())
        child->show();
}
