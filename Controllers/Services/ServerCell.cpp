/*
 * Lays out one service row by hand: the constructor creates the labels with starting frames, and a
 * fill then sets texts, frames and visibility from the record. Both public fills lead to the
 * private one and differ in whether the address line is shown. The order inside that fill matters,
 * since the name's width depends on the price's frame, and the description's top on the name or
 * the audit label. The resulting height is kept in m_rowHeight, so it has to be read after
 * filling.
 */
#include "Controllers/Services/ServerCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Services/ServicePage.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/PublishState.h"
#include "Models/Services/DocSevListModel.h"
#include "Models/Services/ServiceKind.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <QMetaProperty>

namespace server_cell_detail {

constexpr int kMargin = 10;
constexpr int kAccessorySide = 15;

// The audit label's colour in this row; the approved green is not the brand green.
std::optional<QColor> auditColor(qint64 publish)
{
    return UtilsStyle::publishStateColor(publish);
}

} // namespace server_cell_detail

ServerCell::ServerCell(QWidget* parent)
    : BaseCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_headImg(new QLabel(contentView()))
    , m_layerImgView(new QLabel(m_headImg))
    , m_severContentLab(new QLabel(contentView()))
    , m_publishLab(new InsetsLabel(contentView()))
    , m_addressLab(new QLabel(contentView()))
    , m_priceLab(new QLabel(contentView()))
    , m_accView(new QLabel(contentView()))
    , m_custom(new QLabel(contentView()))
    , m_customTitle(new QLabel(contentView()))
    , m_customTitLab(new QLabel(contentView()))
{
    using namespace server_cell_detail;
    const int width = platform::MainScreen::main().width();
    setSelectionStyle(SelectionStyle::None);
    m_headImg->setGeometry(kMargin, kMargin, kPictureSide, kPictureSide);
    m_headImg->setScaledContents(true);
    LayerBorder::apply(m_headImg, 0.5, ServicesStyle::kLineGrey, 3);
    // The badge is a child of the picture, so this is in picture coordinates: 28 + 32 = 60 puts it
    // flush with the top right corner.
    m_layerImgView->setGeometry(28, 0, 32, 32);
    m_layerImgView->setScaledContents(true);
    styleLabel(m_severContentLab, { .fontSize = 17, .color = ServicesStyle::kTitleColor });
    styleLabel(m_priceLab,
        { .fontSize = 17, .color = ServicesStyle::kPriceOrange, .alignment = Qt::AlignRight | Qt::AlignVCenter });
    styleLabel(m_publishLab, { .fontSize = 12, .alignment = Qt::AlignCenter });
    styleLabel(m_addressLab, { .fontSize = 14, .color = Palette::kLightGrey });
    for (QLabel* label : { m_custom, m_customTitle, m_customTitLab })
        styleLabel(label,
            { .fontSize = 15,
                .color = Palette::kLightGrey,
                .alignment = Qt::AlignLeft | Qt::AlignTop,
                .wordWrap = true });
    // The list type is spelled out because m_publishLab is an InsetsLabel and a mixed list would
    // not deduce. Plain text keeps QLabel from rendering record text that looks like HTML as
    // markup.
    for (QLabel* label : std::initializer_list<QLabel*> {
             m_severContentLab, m_priceLab, m_publishLab, m_addressLab, m_custom, m_customTitle, m_customTitLab })
        label->setTextFormat(Qt::PlainText);
    m_accView->setPixmap(platform::imageNamed(QStringLiteral("arrow_right")));
    m_accView->setScaledContents(true);
    // Centred on the picture's height: 10 + (60 - 15) / 2 = 32 in whole pixels. On a 375 wide
    // screen x is 350.
    m_accView->setGeometry(width - kMargin - kAccessorySide, kMargin + (kPictureSide - kAccessorySide) / 2,
        kAccessorySide, kAccessorySide);
    m_severContentLab->setGeometry(kMargin * 2 + kPictureSide, kMargin, width - 200, 20);
    m_priceLab->setGeometry(width - 120, kMargin, 100, 20);
    m_publishLab->hide();
    m_addressLab->hide();
    m_custom->hide();
    m_customTitle->hide();
    m_customTitLab->hide();
    resize(width, m_rowHeight);
}

void ServerCell::fillDateWithInfo(const BaseInfo& service, const ClinicModel*)
{
    fill(service, true);
}

void ServerCell::fillDateWithInfo(const BaseInfo& service, const DoctorInfoModel*)
{
    fill(service, false);
}

QString ServerCell::fillWithaString(const QString& first, const QString& second)
{
    // The literal text "null" in either argument turns off the colouring; escaping keeps the
    // joined text literal in a label that expects rich text.
    if (first == QLatin1String("null") || second == QLatin1String("null"))
        return (first + second).toHtmlEscaped();
    return ServicesStyle::captionedValueText(first, second);
}

// Rebuilds the whole row, so a reused cell has to pass through every visibility switch below; a
// branch that skipped one would leave the former service's label showing.
void ServerCell::fill(const BaseInfo& record, bool withAddress)
{
    using namespace server_cell_detail;
    const DocSevListModel s = [&record] {
        // Either service record: read through the fields they share.
        DocSevListModel copy;
        const QMetaObject& to = DocSevListModel::staticMetaObject;
        // Copies by property name, starting at propertyOffset() so that properties inherited by
        // DocSevListModel are left out. A property the source record lacks keeps its default in
        // the copy.
        for (int i = to.propertyOffset(); i < to.propertyCount(); ++i) {
            const int source = record.meta()->indexOfProperty(to.property(i).name());
            if (source >= 0)
                to.property(i).writeOnGadget(&copy, record.meta()->property(source).readOnGadget(&record));
        }
        return copy;
    }();
    const int width = platform::MainScreen::main().width();
    const int textX = kMargin * 2 + kPictureSide;
    m_severContentLab->setText(s.service_name);

    // Without a colour for the state the label keeps its former text, but showAudit is then false
    // and it stays hidden.
    if (const std::optional<QColor> color = auditColor(s.publish)) {
        m_publishLab->setText(PublishState::text(s.publish));
        AppStyle::setTextColor(m_publishLab, *color);
        LayerBorder::apply(m_publishLab, 1, *color);
    }
    // The text is measured up to 300 by 20; the 5 and 3 added below leave room for the border
    // around it.
    const QSize auditSize = QFontMetrics(m_publishLab->font()).size(0, m_publishLab->text()).boundedTo(QSize(300, 20));
    m_publishLab->setGeometry(
        textX, m_severContentLab->geometry().bottom() + 1 + kMargin, auditSize.width() + 5, auditSize.height() + 3);

    const bool custom = s.service_id == ServiceKind::Custom;
    RemoteImage::setImage(m_headImg, s.service_avatar,
        custom ? QStringLiteral("customdefaultdiagram_gray_32") : QStringLiteral("clinicDefault"));
    m_layerImgView->setVisible(custom);
    // Online 1 gets the coloured badge and 0 the grey one; any other value clears the pixmap, so
    // no badge of an earlier service remains.
    m_layerImgView->setPixmap(s.online == 1 ? platform::imageNamed(QStringLiteral("customlabel_32"))
            : s.online == 0                 ? platform::imageNamed(QStringLiteral("customlabel_gray_32"))
                                            : QPixmap());

    m_priceLab->setText(QStringLiteral("%1元/%2").arg(s.price).arg(s.unit));
    // At most 120 wide and placed 2 left of the arrow. On a 375 wide screen an 80 wide price
    // starts at 350 - 2 - 80 = 268, which leaves the name 268 - 80 - 5 = 183.
    const int priceWidth = std::min(120, QFontMetrics(m_priceLab->font()).horizontalAdvance(m_priceLab->text()));
    m_priceLab->setGeometry(m_accView->x() - 2 - priceWidth, kMargin, priceWidth, 20);
    // Must follow the price's frame; the floor of 0 prevents a negative width on a narrow screen.
    m_severContentLab->setGeometry(textX, kMargin, std::max(0, m_priceLab->x() - textX - 5), 20);

    if (withAddress) {
        m_addressLab->setText(s.province + s.city + s.district + s.address);
        m_addressLab->setGeometry(textX, m_severContentLab->geometry().bottom() + 1 + 5, width - textX - kMargin, 18);
    }
    m_addressLab->setVisible(withAddress);

    // The entry for adding a custom service is recognised by its name, not by its id.
    const bool addRow = s.service_name == QString::fromUtf8(ServicesStyle::kAddCustomName);
    const bool hidesAll = s.off_public == 1;
    bool showPrice = !hidesAll;
    bool showAudit = !hidesAll && bool(auditColor(s.publish));
    // These kinds show no audit label, and a referral shows no price either. With off_public at 1
    // both are already hidden, and this branch must not turn the price back on.
    if (!hidesAll
        && (ServiceKind::isVideo(s.service_id) || s.service_id == ServiceKind::TextAndPicture
            || s.service_id == ServiceKind::Referral)) {
        showAudit = false;
        showPrice = s.service_id != ServiceKind::Referral;
    }
    // Comes last so that it overrides whatever the kind decided.
    if (addRow) {
        showPrice = false;
        showAudit = false;
    }
    m_priceLab->setVisible(showPrice);
    m_publishLab->setVisible(showAudit);
    m_custom->setVisible(custom && !addRow);

    // Starts again from 80 on each fill, since a former description may have made the cell taller.
    m_rowHeight = kPictureSide + 2 * kMargin;
    const int textWidth = width - 20 - kPictureSide - 10;
    // QRect::bottom() is y + height - 1, hence the + 1. Without an audit label the name ends at 10
    // + 20 = 30 and the description starts at 35; with one it moves below that label.
    const int below = showAudit ? m_publishLab->geometry().bottom() + 1 : m_severContentLab->geometry().bottom() + 1;
    m_customTitle->setVisible(addRow);
    if (addRow) {
        m_customTitle->setText(QString::fromUtf8(ServicesStyle::kCustomDescription));
        const int h = wrappedTextHeight(m_customTitle->font(), m_customTitle->text(), textWidth, 100);
        m_customTitle->setGeometry(textX, m_severContentLab->geometry().bottom() + 1 + 5, textWidth, h);
        m_rowHeight = std::max(m_rowHeight, m_customTitle->geometry().bottom() + 1 + kMargin);
    }
    // The add row has its own fixed text in m_customTitle, so the two wrapped texts are not shown
    // together.
    const bool describe = !s.public_descriptions.isEmpty() && !addRow;
    m_customTitLab->setVisible(describe);
    if (describe) {
        m_customTitLab->setText(s.public_descriptions);
        const int h = wrappedTextHeight(m_customTitLab->font(), s.public_descriptions, textWidth, 100);
        m_customTitLab->setGeometry(textX, below + 5, textWidth, h);
        // Grows the row only when the text passes the picture: from 35, a 60 high text ends at 95
        // and gives 105, while a 17 high one gives 62 and the row stays at 80.
        m_rowHeight = std::max(m_rowHeight, m_customTitLab->geometry().bottom() + 1 + kMargin);
    }
    resize(width, m_rowHeight);
}
