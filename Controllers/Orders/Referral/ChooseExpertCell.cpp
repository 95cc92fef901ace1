/*
 * Builds a doctor's row of fixed height and fits it to the doctor shown. The constructor places
 * the widgets from the main screen's width; fillDataWithInfo then sets the data, shrinks the name
 * and hospital labels to their texts and moves the label to the right of each up against it.
 */
#include "Controllers/Orders/Referral/ChooseExpertCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/PublishState.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <QRegion>

namespace {

// Only the palette's Window colour changes, which shows because mark() turns on autoFillBackground
// for its labels.
void setBackground(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, color);
    label->setPalette(pal);
}

QLabel* mark(QWidget* parent, const QString& text, const QRect& frame)
{
    QLabel* label = plainLabel(parent, text, OrdersStyle::kExpertMark, frame);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

ChooseExpertCell::ChooseExpertCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget* content = contentView();
    const int w = platform::MainScreen::main().width();
    const int left = 10 + kAvatarSide + 5;
    headImgView = new QLabel(content);
    headImgView->setScaledContents(true);
    headImgView->setGeometry(10, 10, kAvatarSide, kAvatarSide);
    // The elliptic mask over a square label makes the avatar round.
    headImgView->setMask(QRegion(headImgView->rect(), QRegion::Ellipse));
    nameLab = plainLabel(content, {}, OrdersStyle::kExpertName, QRect(left, 10, w - kAvatarSide - 110, 20));
    // QRect::right() is the left edge plus the width less 1, so the 1 is added back before the gap
    // of 5: a name at x 60 and 100 wide puts the title at 165.
    positionLab
        = plainLabel(content, {}, OrdersStyle::kExpertPosition, QRect(nameLab->geometry().right() + 1 + 5, 12, 70, 16));
    identityLab = mark(content, QStringLiteral("身份证已认证"), QRect(left, 35, 90, 18));
    physiciansLab = mark(content, QStringLiteral("医师执业认证已认证"), QRect(left + 90 + 5, 35, 132, 18));
    const int halfWidth = (w - kAvatarSide - 30) / 2;
    hospitalLab = plainLabel(content, {}, OrdersStyle::kExpertPosition, QRect(left, 58, halfWidth, 20));
    departmentLab
        = plainLabel(content, {}, OrdersStyle::kExpertPosition, QRect(left + halfWidth + 5, 58, halfWidth, 20));
    resize(w, kRowHeight);
}

void ChooseExpertCell::fillDataWithInfo(const DoctorInfoModel& doctor)
{
    const int w = platform::MainScreen::main().width();
    RemoteImage::setImage(headImgView, doctor.avatar, QStringLiteral("docDefault"));
    nameLab->setText(doctor.realname);
    // The limit is worked out from the screen again rather than from the label, whose width may
    // have been shrunk for a shorter name before.
    const int nameWidth
        = std::min(QFontMetrics(nameLab->font()).horizontalAdvance(doctor.realname), w - kAvatarSide - 110);
    nameLab->resize(nameWidth, nameLab->height());
    positionLab->move(nameLab->geometry().right() + 1 + 5, positionLab->y());
    positionLab->setText(doctor.title);
    // One publish state colours both marks; their texts stay as the constructor set them.
    const QColor markColor = doctor.publish == PublishState::NotSubmitted ? kUnsubmittedMarkColor : kMarkColor;
    setBackground(identityLab, markColor);
    setBackground(physiciansLab, markColor);
    const int halfWidth = (w - kAvatarSide - 30) / 2;
    hospitalLab->setText(doctor.hospital);
    hospitalLab->resize(std::min(QFontMetrics(hospitalLab->font()).horizontalAdvance(doctor.hospital), halfWidth),
        hospitalLab->height());
    // This has to follow the resize above, since it reads the hospital label's new right edge.
    departmentLab->move(hospitalLab->geometry().right() + 1 + 5, departmentLab->y());
    departmentLab->setText(doctor.projects);
}
