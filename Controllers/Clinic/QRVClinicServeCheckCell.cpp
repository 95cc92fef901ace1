/*
 * Lays out a service row from fixed offsets beside a square picture, and works out the height the
 * row needs. setClinicServeModel fills the labels and then lays the row out at once, so
 * fittedHeight is up to date when it returns. A caller can therefore use a hidden instance to
 * measure a row.
 */
#include "Controllers/Clinic/QRVClinicServeCheckCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

namespace qrv_clinic_serve_cell {

constexpr int kMargin = 10;
constexpr int kPictureSide = 60;
// Texts start right of the picture and its two margins: 10 + 60 + 10 = 80.
constexpr int kTextLeft = kMargin + kPictureSide + kMargin;
const LabelStyle kTitleStyle { .fontSize = 17, .color = Palette::kDark };
const LabelStyle kPriceStyle { .fontSize = 15, .color = Palette::kOrange };
const LabelStyle kBadgeStyle { .fontSize = 14, .alignment = Qt::AlignCenter };

} // namespace qrv_clinic_serve_cell

QString QRVClinicServeCheckCell::priceText(const ClinicServeModel& service)
{
    if (service.unit.isEmpty())
        return QStringLiteral("%1元").arg(service.price);
    return QStringLiteral("%1元/%2").arg(service.price).arg(service.unit);
}

QRVClinicServeCheckCell::QRVClinicServeCheckCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace qrv_clinic_serve_cell;
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_headerImage = new QLabel(content);
    m_headerImage->setScaledContents(true);
    m_headerImage->setGeometry(kMargin, kMargin, kPictureSide, kPictureSide);
    LayerBorder::apply(m_headerImage, 1, Palette::kHairline, 3);
    m_titleLabel = plainLabel(content, {}, kTitleStyle);
    m_priceLabel = plainLabel(content, {}, kPriceStyle);
    m_checkView = new QWidget(content);
    m_checkLabel = plainLabel(m_checkView, {}, kBadgeStyle);
    // The line belongs to the cell itself, not to its content view, and is placed by the cell's
    // own height.
    m_line = new QWidget(this);
    fillBackground(m_line, Palette::kHairline);
    resize(platform::MainScreen::main().width(), 80);
}

void QRVClinicServeCheckCell::setClinicServeModel(const ClinicServeModel& service)
{
    m_service = service;
    m_titleLabel->setText(service.service_name);
    RemoteImage::setImage(m_headerImage, service.service_avatar, QStringLiteral("clinicDefault"));
    m_priceLabel->setText(priceText(service));
    // When the publish code gives no badge, the text is cleared, or a reused cell would go on
    // showing the previous service's audit state.
    if (!ClinicBadge::applyAudit(m_checkView, m_checkLabel, service.publish))
        m_checkLabel->clear();
    layoutSubviews();
}

void QRVClinicServeCheckCell::layoutSubviews()
{
    using namespace qrv_clinic_serve_cell;
    platform::TableViewCell::layoutSubviews();
    const int w = width();
    m_titleLabel->setGeometry(kTextLeft, kMargin, w - kTextLeft - kMargin, 20);
    m_priceLabel->setGeometry(kTextLeft, 34, w - kTextLeft - kMargin, 18);
    // The badge is sized from its label, so the label's text has to be set before this runs.
    m_checkView->setGeometry(ClinicBadge::badgeFrame(m_checkLabel, QPoint(kTextLeft, 56)));
    m_checkLabel->setGeometry(m_checkView->rect());
    // The taller of picture and badge decides. QRect::bottom() is y + height - 1, hence the + 1: a
    // badge 20 high at 56 ends at 76 and gives 86, while one ending at or above 70 gives 80.
    m_fittedHeight = std::max(kMargin + kPictureSide, m_checkView->geometry().bottom() + 1) + kMargin;
    m_line->setGeometry(kMargin, height() - 1, w - kMargin, 1);
}
