/*
 * Lays out a doctor row by hand, with fixed tops and widths measured from the text, and ends by
 * sizing the cell to its content. The constructor creates the labels and the round picture once;
 * fillDataWithModel then sets texts, badge and geometry for each doctor, so a reused cell must
 * have all of these written again. The final height is a result callers may read after the fill,
 * which makes the fill a precondition for measuring a row.
 */
#include "Controllers/Clinic/DoctorInfoCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/PublishState.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <QRegion>

namespace doctor_info_cell {

constexpr int kMargin = 10;
constexpr int kNameTop = 10;
constexpr int kBadgeTop = 40;
constexpr int kHospitalTop = 64;

} // namespace doctor_info_cell

// Only the picture gets its geometry here, since it does not depend on the doctor. The starting
// height is 10 + 60 + 10 = 80, and the first fill replaces it.
DoctorInfoCell::DoctorInfoCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace doctor_info_cell;
    QWidget* content = contentView();
    m_headImgView = new QLabel(content);
    m_headImgView->setScaledContents(true);
    m_headImgView->setGeometry(kMargin, kMargin, kAvatarSide, kAvatarSide);
    // The mask is cut from the label's rect, so the geometry has to be set first. The border
    // radius below, 60 / 2 = 30, follows the same circle.
    m_headImgView->setMask(QRegion(m_headImgView->rect(), QRegion::Ellipse));
    LayerBorder::apply(m_headImgView, 0.3, Palette::kCoolGrey, kAvatarSide / 2.0);
    m_doctorNameLab = plainLabel(content, {}, ClinicStyle::kDoctorName);
    m_positionLab = plainLabel(content, {}, ClinicStyle::kPhone);
    m_statusLab = plainLabel(content, {}, ClinicStyle::kAuditBadge);
    m_whichHospitalLab = plainLabel(content, {}, ClinicStyle::kWhichHospital);
    resize(platform::MainScreen::main().width(), kMargin + kAvatarSide + kMargin);
}

void DoctorInfoCell::fillDataWithModel(const DoctorInfoModel& doctor)
{
    using namespace doctor_info_cell;
    const int w = platform::MainScreen::main().width();
    // Texts start at 10 + 60 + 10 = 80, one margin to the right of the picture.
    const int left = kMargin + kAvatarSide + kMargin;
    RemoteImage::setImage(m_headImgView, doctor.avatar, QStringLiteral("docAddDefault"));
    m_doctorNameLab->setText(doctor.realname);
    m_positionLab->setText(doctor.title);
    m_whichHospitalLab->setText(doctor.hospital);

    // A state without a colour has no badge: text, border and size are all cleared, because a
    // reused cell may still carry the badge of the doctor shown before.
    const std::optional<QColor> color = UtilsStyle::publishStateColor(doctor.publish);
    m_statusLab->setText(color ? PublishState::text(doctor.publish) : QString());
    if (color) {
        setTextColor(m_statusLab, *color);
        LayerBorder::apply(m_statusLab, 1, *color);
    }
    if (LayerBorder* border = LayerBorder::of(m_statusLab))
        border->setVisible(bool(color));
    const QRect badge = QFontMetrics(m_statusLab->font())
                            .boundingRect(QRect(0, 0, 300, 17), Qt::AlignLeft | Qt::AlignTop, m_statusLab->text());
    // The frame is 5 wider and 3 higher than the measured text, so a text of 36 by 14 gives a
    // badge of 41 by 17.
    m_statusLab->setGeometry(left, kBadgeTop, color ? badge.width() + 5 : 0, color ? badge.height() + 3 : 0);

    const QFontMetrics nameMetrics(m_doctorNameLab->font());
    const int nameWidth = nameMetrics.horizontalAdvance(doctor.realname);
    m_doctorNameLab->setGeometry(left, kNameTop, nameWidth, nameMetrics.height());
    // The title gets what the name leaves, ending 30 before the right edge. On a 375 wide screen
    // with a name of 60 it starts at 145 and is 260 - 60 = 200 wide; a name of 300 would give -40,
    // which is clamped to 0.
    const int positionWidth = w - 20 - kAvatarSide - 5 - nameWidth - 30;
    m_positionLab->setGeometry(left + nameWidth + 5, kNameTop + 2, std::max(0, positionWidth), 20);

    // Measured within one line's box: a long name is cut, never wrapped.
    const QRect hospital
        = QFontMetrics(m_whichHospitalLab->font())
              .boundingRect(QRect(0, 0, w - 25 - kAvatarSide, 20), Qt::AlignLeft | Qt::AlignTop, doctor.hospital);
    m_whichHospitalLab->setGeometry(
        left, kHospitalTop, std::min(hospital.width(), w - 25 - kAvatarSide), std::min(hospital.height(), 20));
    const int bottom = std::max(m_whichHospitalLab->geometry().bottom(), m_headImgView->geometry().bottom()) + 1;
    resize(w, bottom + kMargin);
}
