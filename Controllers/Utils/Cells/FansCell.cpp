/*
 * Builds a member row from fixed offsets and refits it on each fill. Both public fills hand the
 * same four values to fill(), which sets the texts first and then measures them. The name is sized
 * first, because the mark's position and room depend on its width. Vertical places come from the
 * constructor, so a fill changes the widths and the mark's frame but leaves the row height as it
 * was.
 */
#include "Controllers/Utils/Cells/FansCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <QRegion>
#include <algorithm>

namespace {

constexpr int kNameFont = 17;
constexpr int kMarkFont = 14;

// A negative limit counts as 0, so a narrow screen gives an empty label and not a negative width.
int measuredWidth(const QFont& font, const QString& text, int limit)
{
    return std::min(QFontMetrics(font).horizontalAdvance(text), std::max(0, limit));
}

QWidget* line(QWidget* parent)
{
    auto* view = new QWidget(parent);
    fillBackground(view, Palette::kHairline);
    return view;
}

} // namespace

FansCell::FansCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget* content = contentView();
    const int w = platform::MainScreen::main().width();
    // The hairlines are 0.3 points: one pixel here.
    topLine = line(content);
    topLine->setGeometry(0, 0, w, 1);
    headImgView = new QLabel(content);
    headImgView->setScaledContents(true);
    headImgView->setGeometry(10, 10, kAvatarSide, kAvatarSide);
    // The mask is cut for the current size; a resized picture would need a new one.
    headImgView->setMask(QRegion(headImgView->rect(), QRegion::Ellipse));
    // QRect's centre rounds down: the picture covers y 10 to 65, centre 37, so the middle is 38.
    // The name ends 3 above it and the phone starts 3 below.
    const int middle = headImgView->geometry().center().y() + 1;
    nameLab = plainLabel(content, {}, LabelStyle { .fontSize = kNameFont, .bold = true, .color = Palette::kBlack },
        QRect(10 + kAvatarSide + 10, middle - 3 - 20, 0, 20));
    statusLab = plainLabel(content, {},
        LabelStyle { .fontSize = kMarkFont, .color = Palette::kWhite, .alignment = Qt::AlignCenter }, QRect());
    statusLab->setAutoFillBackground(true);
    phoneLab = plainLabel(content, {}, LabelStyle { .fontSize = kNameFont, .color = Palette::kMidGrey },
        QRect(10 + kAvatarSide + 10, middle + 3, 0, 20));
    bottomLine = line(content);
    bottomLine->setGeometry(0, 10 + kAvatarSide + 9, w, 1);
    resize(w, bottomLine->geometry().bottom() + 1);
}

void FansCell::fillDataWithInfo(const ListModel& fan)
{
    fill(fan.avatar, fan.realname, fan.verified, fan.mobile);
}

void FansCell::fillDataWithInfo(const UserInfoModel& user)
{
    fill(user.avatar, user.realname, user.verified, user.mobile);
}

void FansCell::fill(const QString& avatar, const QString& realname, int verified, const QString& mobile)
{
    const int w = platform::MainScreen::main().width();
    RemoteImage::setImage(headImgView, avatar, QStringLiteral("admDefault"));
    nameLab->setText(realname);
    // Values other than 0 and 1 are shown as not verified: only 1 is a verification.
    const bool isVerified = verified == 1;
    statusLab->setText(QString::fromUtf8(isVerified ? kVerifiedText : kUnverifiedText));
    QPalette pal = statusLab->palette();
    pal.setColor(QPalette::Window, isVerified ? kVerifiedColor : kUnverifiedColor);
    statusLab->setPalette(pal);
    phoneLab->setText(mobile);

    // The 100 held back leaves room for the mark: at 375 the name gets at most 199.
    const int nameWidth = measuredWidth(nameLab->font(), realname, w - 20 - kAvatarSide - 100);
    nameLab->resize(nameWidth, nameLab->height());
    const QFontMetrics markMetrics(statusLab->font());
    // The 12 is padding added after the limit. With a 199-wide name at 375 the text gets up to 70
    // and the mark 82, running from 285 to 367.
    const int markWidth
        = measuredWidth(statusLab->font(), statusLab->text(), w - 20 - kAvatarSide - nameWidth - 30) + 12;
    const int markHeight = markMetrics.height() + 6;
    statusLab->setGeometry(nameLab->geometry().right() + 1 + 10, nameLab->geometry().center().y() + 1 - markHeight / 2,
        markWidth, markHeight);
    phoneLab->resize(measuredWidth(phoneLab->font(), mobile, w - 20 - kAvatarSide - 10), phoneLab->height());
    resize(w, bottomLine->geometry().bottom() + 1);
}
