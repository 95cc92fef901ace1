/*
 * Lays out one manager row from fixed sizes and measured text. The constructor makes the labels
 * once and gives the row its smallest height; each fill then sets the texts, measures them against
 * the screen width and moves the labels, so a reused row keeps no geometry from its last manager.
 * The steps build on each other: the name's width places the phone, and the wrapped log-in text
 * can raise the row's final height.
 */
#include "Controllers/Clinic/ClinicManagerCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <QRegion>

namespace clinic_manager_cell {

constexpr int kMargin = 10;

} // namespace clinic_manager_cell

ClinicManagerCell::ClinicManagerCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace clinic_manager_cell;
    QWidget* content = contentView();
    m_headImgView = new QLabel(content);
    m_headImgView->setScaledContents(true);
    m_headImgView->setGeometry(kMargin, kMargin, kAvatarSide, kAvatarSide);
    m_headImgView->setMask(QRegion(m_headImgView->rect(), QRegion::Ellipse));
    const int centre = kMargin + kAvatarSide / 2;
    const int left = kMargin + kAvatarSide + kMargin;
    m_titleLab = plainLabel(content, {}, ClinicStyle::kManagerName, QRect(left, centre - 5 - 20, 0, 20));
    m_phoneLab = plainLabel(content, {}, ClinicStyle::kPhone, QRect(left, centre - 5 - 20, kPhoneWidth, 20));
    m_subTitleLab = plainLabel(content, {}, ClinicStyle::kSubTitle);
    m_subTitleLab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(platform::MainScreen::main().width(), kMargin + kAvatarSide + kMargin);
}

void ClinicManagerCell::fillDataWithInfo(const ManagerinfoModel& manager)
{
    using namespace clinic_manager_cell;
    const int w = platform::MainScreen::main().width();
    m_titleLab->setText(manager.realname);
    m_phoneLab->setText(manager.mobile);
    m_subTitleLab->setText(QStringLiteral("上次登录时间 %1").arg(manager.last_login));
    RemoteImage::setImage(m_headImgView, manager.avatar, QStringLiteral("docDefault"));

    const int left = kMargin + kAvatarSide + kMargin;
    // The phone keeps its first width as its limit on every fill: a reused row would otherwise cut a
    // longer number after showing a shorter one.
    const int nameWidth = std::min(
        QFontMetrics(m_titleLab->font()).horizontalAdvance(manager.realname), w - 20 - kAvatarSide - 10 - kPhoneWidth);
    // With the 60 wide picture the name line runs from 10 + 30 - 5 - 20 = 15 to 35, 5 above the
    // picture's middle; the log-in text starts 5 below the middle, at 45.
    const int top = kMargin + kAvatarSide / 2 - 5 - 20;
    // On a screen narrower than 210 the name's limit is negative, so its width is held at 0.
    m_titleLab->setGeometry(left, top, std::max(0, nameWidth), 20);
    const int phoneWidth = std::min(QFontMetrics(m_phoneLab->font()).horizontalAdvance(manager.mobile), kPhoneWidth);
    m_phoneLab->setGeometry(left + std::max(0, nameWidth) + 10, top, phoneWidth, 20);
    const int loginWidth = w - 20 - kAvatarSide - 10;
    const int loginHeight = wrappedTextHeight(m_subTitleLab->font(), m_subTitleLab->text(), loginWidth);
    m_subTitleLab->setGeometry(left, kMargin + kAvatarSide / 2 + 5, loginWidth, loginHeight);
    // QRect::bottom() is top + height - 1, hence the + 1. The picture alone gives 69 + 1 + 10 =
    // 80; the row grows once the log-in text is taller than 25.
    const int bottom = std::max(m_subTitleLab->geometry().bottom(), m_headImgView->geometry().bottom()) + 1;
    resize(w, bottom + kMargin);
}
