/*
 * Builds the doctor's card with fixed positions and empty labels, then fills it from a
 * DoctorInfoModel. setDocInfoModel asks stateLook for the text and colour of the audit state,
 * applies them to the label and its frame, and adds a badge beside the name for two kinds of
 * expert. MyHeaderCell repeats the labels in a table row and shares the avatar helper and the
 * column position with the card.
 */
#include "Controllers/Profile/MyHeaderView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

#include <QRegion>

namespace my_header_view_detail {

constexpr int kAvatarSide = 85;
// 115 = 15 margin + 85 avatar + 15 gap.
constexpr int kTextX = 115;

QWidget* hairline(QWidget* parent, const QRect& frame)
{
    auto* view = new QWidget(parent);
    view->setGeometry(frame);
    fillBackground(view, MyHeaderView::kLineColor);
    return view;
}

// Used by both the card and the cell, so their avatars match: the mask cuts the 85 by 85 square to
// a circle and the radius of 42.5 draws the border along it.
QLabel* avatarView(QWidget* parent)
{
    auto* view = new QLabel(parent);
    view->setGeometry(15, 15, kAvatarSide, kAvatarSide);
    view->setScaledContents(true);
    view->setAccessibleName(QStringLiteral("头像"));
    view->setMask(QRegion(view->rect(), QRegion::Ellipse));
    LayerBorder::apply(view, 0.5, MyHeaderView::kLineColor, kAvatarSide / 2.0);
    return view;
}

} // namespace my_header_view_detail

MyHeaderView::MyHeaderView(QWidget* parent)
    : QWidget(parent)
{
    namespace d = my_header_view_detail;
    const int w = platform::MainScreen::main().width();
    resize(w, kHeight);
    fillBackground(this, Palette::kWhite);
    topLine = d::hairline(this, QRect(0, 0, w, 1));
    lineView = d::hairline(this, QRect(0, kHeight - 1, w, 1));
    docImgView = d::avatarView(this);
    docNameLab = plainLabel(this, {}, ProfileStyle::kHeaderName, QRect(d::kTextX, 14, 90, 24));
    imageHolderView = new QWidget(this);
    // Starts two pixels after the name label, which ends at x 205, and has no width until a badge
    // is found.
    imageHolderView->setGeometry(d::kTextX + 92, 14, 0, 24);
    positionLab = plainLabel(this, {}, ProfileStyle::kHeaderDetail, QRect(d::kTextX, 42, 100, 20));
    departLab = plainLabel(this, {}, ProfileStyle::kHeaderDetail, QRect(d::kTextX + 100, 42, 120, 20));
    hospitalLab = plainLabel(this, {}, ProfileStyle::kHeaderDetail, QRect(d::kTextX, 66, w - d::kTextX - 15, 20));
    borderView = new QWidget(this);
    // 110 wide from w − 125 leaves 15 free at the right edge, the same as the avatar's left
    // margin.
    borderView->setGeometry(w - 125, 14, 110, 24);
    stateLab
        = plainLabel(borderView, QString::fromUtf8(kDefaultStateText), ProfileStyle::kHeaderBadge, borderView->rect());
    setBorderColor(kLineColor);
    for (QLabel* label : { docNameLab, positionLab, departLab, hospitalLab, stateLab })
        label->setTextFormat(Qt::PlainText);
}

// Codes are matched exactly, so a value between them, such as 7, gives no look and the caller
// decides what stays on show.
std::optional<MyHeaderView::StateLook> MyHeaderView::stateLook(qint64 publish)
{
    const QColor red = Palette::kDeepRed;
    const QColor orange = Palette::kOrange;
    switch (publish) {
    case 0:
        return StateLook { QStringLiteral("尚未提交审核"), red };
    case 5:
        return StateLook { QStringLiteral("审核中"), orange };
    case 10:
        return StateLook { QStringLiteral("审核不通过"), red };
    case 15:
        // Not the brand green: the card has always used this one.
        return StateLook { QStringLiteral("审核通过"), Palette::kLineGreen };
    case 18:
        return StateLook { QStringLiteral("申请修改资料"), orange };
    case 20:
        return StateLook { QStringLiteral("申请修改资料审核中"), orange };
    default:
        return std::nullopt;
    }
}

// Keeps the colour as well as drawing it, so borderColor() reports the frame now on show.
// borderView must exist before the first call.
void MyHeaderView::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    LayerBorder::apply(borderView, 0.5, color, 3);
}

void MyHeaderView::setDocInfoModel(const DoctorInfoModel& model)
{
    // For an unknown state the label and the frame stay as they were: on a new card, the default
    // text and the hairline colour.
    if (const auto look = stateLook(model.publish)) {
        stateLab->setText(look->text);
        setTextColor(stateLab, look->color);
        setBorderColor(look->color);
    }
    RemoteImage::setImage(docImgView, model.avatar, QStringLiteral("docDefault"));
    docNameLab->setText(model.realname);
    positionLab->setText(model.title);
    departLab->setText(model.projects);
    hospitalLab->setText(model.hospital);

    QString badge;
    if (model.special_expert == 1)
        badge = QStringLiteral("gwy");
    else if (model.special_expert == 2)
        badge = QStringLiteral("ssyxzj");
    // The holder is 20 wide with a badge and 0 without one.
    const int badges = badge.isEmpty() ? 0 : 1;
    imageHolderView->resize(kBadgeWidth * badges, imageHolderView->height());
    if (badge.isEmpty())
        return;
    int x = 0;
    const QList<QWidget*> present = imageHolderView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (!present.isEmpty())
        x = present.last()->geometry().right() + 1 + 4;
    auto* view = new QLabel(imageHolderView);
    view->setObjectName(badge);
    view->setPixmap(platform::imageNamed(badge));
    view->setScaledContents(true);
    // Centred in height: the holder is 24 high, so y is 24 / 2 − 7 = 5, with 5 left below the 14.
    view->setGeometry(x, imageHolderView->height() / 2 - 7, 18, 14);
    // A child added to a parent that is already visible stays hidden until it is shown.
    view->show();
}

MyHeaderCell::MyHeaderCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QStringLiteral("MyHeaderCell"), parent)
{
    namespace d = my_header_view_detail;
    QWidget* content = contentView();
    resize(platform::MainScreen::main().width(), MyHeaderView::kHeight);
    docImgView = d::avatarView(content);
    docNameLab = plainLabel(content, {}, ProfileStyle::kHeaderName, QRect(d::kTextX, 14, 90, 24));
    positionLab = plainLabel(content, {}, ProfileStyle::kHeaderField, QRect(d::kTextX, 42, 100, 20));
    departLab = plainLabel(content, {}, ProfileStyle::kHeaderField, QRect(d::kTextX + 100, 42, 120, 20));
    stateLab = plainLabel(content, {}, ProfileStyle::kHeaderState, QRect(d::kTextX + 150, 14, 100, 24));
    hospitalLab = plainLabel(content, {}, ProfileStyle::kHeaderField, QRect(d::kTextX, 66, 240, 20));
}
