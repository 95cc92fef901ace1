/*
 * Stacks a picture, name and badge above three wrapping text lines and adds up the resulting
 * height. setClinicModel fills the views and runs layoutSubviews straight away, which measures
 * each text for the current width and leaves the sum in m_fittedHeight. The height is therefore
 * right only for the width the cell had at that moment, and a change of width needs another
 * layout.
 */
#include "Controllers/Clinic/QRVCloudClinicHeaderCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>

namespace qrv_clinic_header_cell {

constexpr int kMargin = 10;
constexpr int kPictureSide = 80;
constexpr int kTextLeft = kMargin + kPictureSide + kMargin;
constexpr int kLineSpacing = 8;
const LabelStyle kNameStyle { .fontSize = 17, .color = Palette::kBlack };
const LabelStyle kBadgeStyle { .fontSize = 14, .alignment = Qt::AlignCenter };

// The caption (its five characters, colon included) in brand green, the rest in the line's grey.
platform::AttributedText captioned(const char* caption, const QString& value)
{
    platform::AttributedText text;
    text.text = QString::fromUtf8(caption) + QLatin1Char(' ') + value;
    text.font = AppStyle::systemFont(15);
    text.color = Palette::kSecondaryText;
    // The run covers the first five characters whatever the caption is, so a caption of another
    // length would need a different run.
    text.runs.push_back({ 0, 5, AppStyle::kGreen });
    return text;
}

} // namespace qrv_clinic_header_cell

QRVCloudClinicHeaderCell::QRVCloudClinicHeaderCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace qrv_clinic_header_cell;
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_headerImage = new QLabel(content);
    m_headerImage->setScaledContents(true);
    m_headerImage->setGeometry(kMargin, kMargin, kPictureSide, kPictureSide);
    ClinicBadge::clipCorners(m_headerImage, 3);
    m_arrow = ::imageView(content, QStringLiteral("acc"), QRect(0, 0, 10, 20));
    m_clinicTitle = plainLabel(content, {}, kNameStyle);
    m_certifyView = new QWidget(content);
    m_certifyLabel = plainLabel(m_certifyView, {}, kBadgeStyle);
    m_line = new QWidget(content);
    fillBackground(m_line, Palette::kHairline);
    m_addressLabel = new platform::AttributedLabel(content);
    m_projectLabel = new platform::AttributedLabel(content);
    m_detailLabel = new platform::AttributedLabel(content);
    // Gives the cell the screen's width from the start, so texts set before the table sizes it
    // already wrap at a sensible width.
    resize(platform::MainScreen::main().width(), 200);
}

void QRVCloudClinicHeaderCell::setClinicModel(const ClinicModel& clinic)
{
    using namespace qrv_clinic_header_cell;
    m_clinic = clinic;
    RemoteImage::setImage(m_headerImage, clinic.avatar, QStringLiteral("clinicDefault"));
    m_clinicTitle->setText(clinic.name);
    // A code outside the audit table leaves the badge as it was.
    ClinicBadge::applyAudit(m_certifyView, m_certifyLabel, clinic.publish);
    // The four address parts are joined without separators, and an empty part simply adds nothing.
    m_addressLabel->setAttributedText(
        captioned(kAddressCaption, clinic.province + clinic.city + clinic.district + clinic.address));
    m_projectLabel->setAttributedText(captioned(kProjectCaption, clinic.project));
    m_detailLabel->setAttributedText(captioned(kIntroCaption, clinic.descriptions));
    layoutSubviews();
}

void QRVCloudClinicHeaderCell::layoutSubviews()
{
    using namespace qrv_clinic_header_cell;
    platform::TableViewCell::layoutSubviews();
    const int w = width();
    // Centred on the picture: the arrow is 20 high and starts at 10 + 40 - 10 = 40, so its middle
    // is at 50 like the picture's.
    m_arrow->move(w - kMargin - 10, kMargin + kPictureSide / 2 - 10);
    // Leaves room for the arrow and a margin on both sides of it. At a width of 375 the title gets
    // 245 and ends at 345, and the arrow starts at 355.
    const int titleWidth = w - kTextLeft - kMargin - 10 - kMargin;
    m_clinicTitle->setGeometry(kTextLeft, kMargin + 5, titleWidth, 22);
    m_certifyView->setGeometry(ClinicBadge::badgeFrame(m_certifyLabel, QPoint(kTextLeft, kMargin + 37)));
    m_certifyLabel->setGeometry(m_certifyView->rect());
    int y = kMargin + kPictureSide + kMargin;
    m_line->setGeometry(kMargin, y, w - 2 * kMargin, 1);
    // Steps over the one-point line and a margin, so the first text starts at 111.
    y += 1 + kMargin;
    const int lineWidth = w - 2 * kMargin;
    for (platform::AttributedLabel* label : { m_addressLabel, m_projectLabel, m_detailLabel }) {
        const int h = label->heightForWidth(lineWidth);
        label->setGeometry(kMargin, y, lineWidth, h);
        y += h + kLineSpacing;
    }
    // The loop adds a spacing after the last text too, which is taken back here before the bottom
    // margin. With three texts 20 high, y ends at 195 and the height is 197.
    m_fittedHeight = y - kLineSpacing + kMargin;
}
