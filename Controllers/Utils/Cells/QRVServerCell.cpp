/*
 * Shows one service in two steps: the fill sets texts, pictures and visibility, then
 * layoutSubviews() places them from those texts and the current width. The static functions decide
 * what a row shows from the model alone, so a height can be asked for without a row. The fill does
 * not resize the cell: its height should come from heightFor() at the same width, or the separator
 * and the text will not fit together.
 */
#include "Controllers/Utils/Cells/QRVServerCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/PublishState.h"
#include "Models/Services/ServiceKind.h"
#include "Platform/ui/Image.h"

#include <QFontMetrics>

namespace {

constexpr int kServerMargin = 10;
// The texts start at 80: margin 10, picture 60, margin 10.
constexpr int kServerTextLeft = kServerMargin + QRVServerCell::kPictureSide + kServerMargin;
constexpr int kPriceWidth = 100;
constexpr int kDescriptionTop = 36;
constexpr int kDescriptionLines = 3;
constexpr int kBadgeWidth = 36;
constexpr int kBadgeHeight = 16;

const LabelStyle kNameStyle { .fontSize = 17, .color = UtilsStyle::serverCell::kTitleColor };
const LabelStyle kDescriptionStyle {
    .fontSize = 14, .color = UtilsStyle::serverCell::kDescriptionColor, .wordWrap = true
};
const LabelStyle kPriceStyle {
    .fontSize = 15, .color = UtilsStyle::serverCell::kPriceOrange, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
// No colour here: the fill sets it from the publish state.
const LabelStyle kAuditStyle { .fontSize = 12, .alignment = Qt::AlignCenter };

QString descriptionOf(const DocSevListModel& service)
{
    return QRVServerCell::isAddRow(service) ? QString::fromUtf8(UtilsStyle::serverCell::kCustomDescription)
                                            : service.public_descriptions;
}

// Shared by heightFor() and layoutSubviews(), so the measured row and the drawn one agree. The
// height is capped at three lines, and an empty text takes none.
int descriptionHeight(const QString& text, int width)
{
    if (text.isEmpty())
        return 0;
    const QFont font = fontOf(kDescriptionStyle);
    return wrappedTextHeight(font, text, width, QFontMetrics(font).lineSpacing() * kDescriptionLines);
}

int descriptionWidth(int width)
{
    return width - kServerTextLeft - kServerMargin;
}

} // namespace

// The add row is known by its name alone, so the model must carry exactly the kAddCustomName text.
bool QRVServerCell::isAddRow(const DocSevListModel& service)
{
    return service.service_name == QString::fromUtf8(UtilsStyle::serverCell::kAddCustomName);
}

bool QRVServerCell::showsPrice(const DocSevListModel& service)
{
    return !isAddRow(service) && service.off_public != 1 && service.service_id != ServiceKind::Referral;
}

// Depends on the kind and off_public, not on the publish state: a row whose state has no colour
// still keeps the room of this line.
bool QRVServerCell::showsAuditLine(const DocSevListModel& service)
{
    if (isAddRow(service) || service.off_public == 1)
        return false;
    const qint64 kind = service.service_id;
    return !ServiceKind::isVideo(kind) && kind != ServiceKind::TextAndPicture && kind != ServiceKind::Referral;
}

int QRVServerCell::heightFor(const DocSevListModel& service, int width)
{
    int bottom = kDescriptionTop + descriptionHeight(descriptionOf(service), descriptionWidth(width));
    if (showsAuditLine(service))
        bottom += kAuditLineSpacing + kAuditLineHeight;
    // The picture sets the least height, 80. With no description and an audit line the text ends
    // at 36 + 28 = 64, below 70, so the row stays at 80; a description 51 high ends at 115 and
    // gives 125.
    return std::max(kServerMargin + kPictureSide, bottom) + kServerMargin;
}

QRVServerCell::QRVServerCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::Gray);
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    m_picture = new QLabel(content);
    m_picture->setScaledContents(true);
    m_picture->setGeometry(kServerMargin, kServerMargin, kPictureSide, kPictureSide);
    LayerBorder::apply(m_picture, 1, UtilsStyle::serverCell::kLineGrey, 3);
    m_name = plainLabel(content, {}, kNameStyle);
    m_badge = new QLabel(content);
    m_badge->setScaledContents(true);
    m_description = plainLabel(content, {}, kDescriptionStyle);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_price = plainLabel(content, {}, kPriceStyle);
    m_auditView = new QWidget(content);
    m_audit = plainLabel(m_auditView, {}, kAuditStyle);
    // A child of the cell itself, since it is placed from the cell's full width and height.
    m_separator = new QWidget(this);
    fillBackground(m_separator, UtilsStyle::serverCell::kLineGrey);
}

void QRVServerCell::fillDataWithModel(const DocSevListModel& service)
{
    m_service = service;
    const bool custom = service.service_id == ServiceKind::Custom;
    RemoteImage::setImage(m_picture, service.service_avatar,
        custom ? QStringLiteral("customdefaultdiagram_gray_32") : QStringLiteral("clinicDefault"));
    m_name->setText(service.service_name);
    m_description->setText(descriptionOf(service));
    m_price->setText(QStringLiteral("%1元/%2").arg(service.price).arg(service.unit));
    m_price->setVisible(showsPrice(service));

    const std::optional<QColor> color = UtilsStyle::publishStateColor(service.publish);
    m_audit->setText(color ? PublishState::text(service.publish) : QString());
    if (color) {
        setTextColor(m_audit, *color);
        LayerBorder::apply(m_auditView, 1, *color);
    }
    // A reused row may still carry the border of an earlier state, so it is hidden when this state
    // has no colour.
    if (LayerBorder* border = LayerBorder::of(m_auditView))
        border->setVisible(bool(color));
    m_auditView->setVisible(showsAuditLine(service));

    QString badge;
    if (custom && service.online == 1)
        badge = QStringLiteral("customlabel_32");
    else if (custom && service.online == 0)
        badge = QStringLiteral("customlabel_gray_32");
    // An online value other than 0 or 1 clears the pixmap, so a reused row does not keep an older
    // badge.
    m_badge->setPixmap(badge.isEmpty() ? QPixmap() : platform::imageNamed(badge));
    m_badge->setVisible(custom);
    // New texts can change the widths and heights without a resize, so the layout is run here
    // directly.
    layoutSubviews();
}

void QRVServerCell::setFullWidthSeparator(bool fullWidth)
{
    m_fullWidthSeparator = fullWidth;
    layoutSubviews();
}

void QRVServerCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = width();
    // The name takes the price's room where the row shows no price.
    const int nameWidth
        = w - kServerTextLeft - kServerMargin - (m_price->isHidden() ? 0 : kPriceWidth) - kBadgeWidth - 5;
    const int textWidth = std::min(QFontMetrics(m_name->font()).horizontalAdvance(m_name->text()), nameWidth);
    m_name->setGeometry(kServerTextLeft, kServerMargin, textWidth, 22);
    m_badge->setGeometry(kServerTextLeft + textWidth + 5, kServerMargin + 3, kBadgeWidth, kBadgeHeight);
    m_price->setGeometry(w - kServerMargin - kPriceWidth, kServerMargin, kPriceWidth, 22);
    const int descWidth = descriptionWidth(w);
    const int descHeight = descriptionHeight(m_description->text(), descWidth);
    m_description->setGeometry(kServerTextLeft, kDescriptionTop, descWidth, descHeight);
    // The 12 leaves 6 on each side of the centred text.
    const int auditWidth = QFontMetrics(m_audit->font()).horizontalAdvance(m_audit->text()) + 12;
    m_auditView->setGeometry(
        kServerTextLeft, kDescriptionTop + descHeight + kAuditLineSpacing, auditWidth, kAuditLineHeight);
    m_audit->setGeometry(m_auditView->rect());
    const int left = m_fullWidthSeparator ? 0 : kServerMargin;
    m_separator->setGeometry(left, height() - 1, w - left, 1);
    // Raised so that its siblings in the cell do not cover it.
    m_separator->raise();
}
