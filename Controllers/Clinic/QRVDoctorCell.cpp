/*
 * Creates the row's labels once, then refills and places them again for each doctor. Filling ends
 * in a layout pass, because most frames are measured from the texts and badges just set. That pass
 * works from the row's width and stores the height it arrived at, so the fitted height is
 * meaningful only after the row has its final width and its doctor.
 */
#include "Controllers/Clinic/QRVDoctorCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>

namespace qrv_doctor_cell {

constexpr int kMargin = 10;
constexpr int kPictureSide = 60;
// 10 + 60 + 10 = 80, the left edge shared by the name, badge and hospital lines.
constexpr int kTextLeft = kMargin + kPictureSide + kMargin;
constexpr int kCaptionWidth = 80;
const LabelStyle kNameStyle { .fontSize = 17, .color = Palette::kBlack };
const LabelStyle kGreyStyle { .fontSize = 14, .color = Palette::kSecondaryText };
const LabelStyle kBadgeStyle { .fontSize = 14, .alignment = Qt::AlignCenter };
const LabelStyle kInviteStyle { .fontSize = 14, .color = Palette::kWhite, .alignment = Qt::AlignCenter };
const LabelStyle kCaptionStyle { .fontSize = 17, .color = AppStyle::kGreen };
const LabelStyle kServicesStyle {
    .fontSize = 14, .color = Palette::kSecondaryText, .alignment = Qt::AlignLeft | Qt::AlignBottom, .wordWrap = true
};

int textWidth(const QLabel* label)
{
    return QFontMetrics(label->font()).horizontalAdvance(label->text());
}

} // namespace qrv_doctor_cell

QRVDoctorCell::QRVDoctorCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace qrv_doctor_cell;
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_headImage = new QLabel(content);
    m_headImage->setScaledContents(true);
    m_headImage->setGeometry(kMargin, kMargin, kPictureSide, kPictureSide);
    // 30 is half of kPictureSide, so the two must change together.
    ClinicBadge::clipCorners(m_headImage, 30);
    m_arrow = ::imageView(content, QStringLiteral("acc"), QRect(0, 0, 10, 20));
    m_nameLabel = plainLabel(content, {}, kNameStyle);
    m_positionLabel = plainLabel(content, {}, kGreyStyle);
    m_checkView = new QWidget(content);
    m_checkLabel = plainLabel(m_checkView, {}, kBadgeStyle);
    m_inviteLabel = plainLabel(content, {}, kInviteStyle);
    m_hospitalLabel = plainLabel(content, {}, kGreyStyle);
    m_officesLabel = plainLabel(content, {}, kGreyStyle);
    m_serveCaption = plainLabel(content, QString::fromUtf8(kServicesCaption), kCaptionStyle);
    m_serveLabel = plainLabel(content, {}, kServicesStyle);
    // 140 is just a starting height: the layout below reads the width and works out the height
    // itself.
    resize(platform::MainScreen::main().width(), 140);
}

void QRVDoctorCell::setDoctorInfoModel(const DoctorInfoModel& doctor)
{
    m_doctor = doctor;
    RemoteImage::setImage(m_headImage, doctor.avatar, QStringLiteral("docDefault"));
    m_nameLabel->setText(doctor.realname);
    m_positionLabel->setText(doctor.title);
    // Clearing the label keeps a reused row from showing the previous doctor's audit text.
    if (!ClinicBadge::applyAudit(m_checkView, m_checkLabel, doctor.publish))
        m_checkLabel->clear();
    ClinicBadge::applyMembership(m_inviteLabel, doctor.state);
    m_hospitalLabel->setText(doctor.hospital);
    m_officesLabel->setText(doctor.projectname);
    m_serveLabel->setText(doctor.service_list.join(QStringLiteral("、")));
    // Called directly, so fittedHeight() already matches this doctor when the setter returns.
    layoutSubviews();
}

void QRVDoctorCell::layoutSubviews()
{
    using namespace qrv_doctor_cell;
    platform::TableViewCell::layoutSubviews();
    const int w = width();
    // The texts' right limit, leaving the arrow a margin on both sides: at width 320 it is 290,
    // with the arrow from 300 to 310.
    const int right = w - kMargin - 10 - kMargin;
    m_arrow->move(w - kMargin - 10, kMargin + kPictureSide / 2 - 10);
    // The cap of 100 keeps a long name from pushing the position off the row, which therefore
    // starts at 190 at the latest.
    const int nameWidth = std::min(textWidth(m_nameLabel), 100);
    m_nameLabel->setGeometry(kTextLeft, kMargin, nameWidth, 20);
    const int positionLeft = kTextLeft + nameWidth + 10;
    m_positionLabel->setGeometry(positionLeft, kMargin + 2, std::max(0, right - positionLeft), 18);

    const QRect check = ClinicBadge::badgeFrame(m_checkLabel, QPoint(kTextLeft, 36));
    m_checkView->setGeometry(check);
    m_checkLabel->setGeometry(m_checkView->rect());
    // Without an audit badge the membership badge moves into its place. QRect::right() is one less
    // than left plus width, hence the + 1: a badge at 80, 50 wide, puts the next at 140.
    const int inviteLeft = check.width() ? check.right() + 1 + 10 : kTextLeft;
    m_inviteLabel->setGeometry(ClinicBadge::badgeFrame(m_inviteLabel, QPoint(inviteLeft, 36)));

    // The hospital gets at most half of the line, 105 at width 320, so the department keeps room.
    // An empty hospital also drops the gap of 10.
    const int hospitalWidth = std::min(textWidth(m_hospitalLabel), (right - kTextLeft) / 2);
    m_hospitalLabel->setGeometry(kTextLeft, 60, hospitalWidth, 18);
    const int officesLeft = kTextLeft + hospitalWidth + (hospitalWidth ? 10 : 0);
    m_officesLabel->setGeometry(officesLeft, 60, std::max(0, right - officesLeft), 18);

    const int servicesTop = kMargin + kPictureSide + 10;
    const int servicesLeft = kMargin + kCaptionWidth;
    const int servicesWidth = w - servicesLeft - kMargin;
    // A doctor without services still gets 17, enough for the caption beside the text.
    const int servicesHeight
        = std::max(17, wrappedTextHeight(m_serveLabel->font(), m_serveLabel->text(), servicesWidth));
    m_serveLabel->setGeometry(servicesLeft, servicesTop, servicesWidth, servicesHeight);
    // The caption sits on the services text's first line, bottom-aligned with it.
    const int firstLine = QFontMetrics(m_serveLabel->font()).lineSpacing();
    m_serveCaption->setGeometry(kMargin, servicesTop + std::max(0, firstLine - 17), kCaptionWidth, 17);
    // Text taller than one line, with a pixel of tolerance, starts at the top so that its first
    // line stays level with the caption.
    m_serveLabel->setAlignment(
        servicesHeight > firstLine + 1 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignBottom);
    m_fittedHeight = servicesTop + servicesHeight + kMargin;
}
