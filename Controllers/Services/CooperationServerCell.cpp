/*
 * Lays out and fills one table row for a cooperative service. The constructor sets starting frames
 * from the main screen's width; fillDataWithModel then sets the contents and resizes in a fixed
 * order, because the clinic line's height places the doctor line, the price's width limits the
 * name, and the doctor line's bottom gives the cell height. heightForModel adds up the same
 * margins without a cell, so a spacing changed in one has to change in the other.
 */
#include "Controllers/Services/CooperationServerCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/PublishState.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>

namespace cooperation_server_cell_detail {

constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 13;

} // namespace cooperation_server_cell_detail

CooperationServerCell::CooperationServerCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace cooperation_server_cell_detail;
    setBackgroundColor(Palette::kWhite);
    const int w = platform::MainScreen::main().width();
    QWidget* content = contentView();
    m_headImageView = ::imageView(content, QStringLiteral("clinicDefault"), QRect(10, 10, kPictureSide, kPictureSide));
    m_headImageView->setAccessibleName(QStringLiteral("服务图片"));
    const int textX = 10 + kPictureSide + 10;
    m_serverStyleLabel = plainLabel(content, QString(), ServicesStyle::kServiceKind, QRect(textX, 10, 100, 20));
    m_dredgeLab = plainLabel(content, QString(), ServicesStyle::kDredge);
    m_dredgeLab->setGeometry(textX, 10 + kPictureSide - 20, 0, 20);
    m_rightImgView = ::imageView(content, QStringLiteral("arrow_right"),
        QRect(w - 10 - kArrowWidth, 10 + (kPictureSide - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
    m_priceLabel = plainLabel(content, QString(), ServicesStyle::kPrice,
        QRect(m_rightImgView->x() - 2 - kPriceWidth, 10 + (kPictureSide - 20) / 2, kPriceWidth, 20));
    m_whosClinicLab = new platform::AttributedLabel(content);
    m_whosClinicLab->setGeometry(10, 10 + kPictureSide + 10, w - 20, 17);
    m_doctorNameLab = new platform::AttributedLabel(content);
    // Qt's bottom() is y + height - 1, hence the + 1. The clinic line at y 80 with height 17 has
    // its bottom at 96, which puts the doctor line at 102, a gap of 5.
    m_doctorNameLab->setGeometry(10, m_whosClinicLab->geometry().bottom() + 1 + 5, w - 20, 17);
}

platform::AttributedText CooperationServerCell::fillWithaString(
    const QString& caption, const QString& value, platform::AttributedLabel* label)
{
    platform::AttributedText text;
    text.text = caption + value;
    text.font = AppStyle::systemFont(14);
    text.color = Palette::kBlack;
    if (caption != QLatin1String("null") && value != QLatin1String("null"))
        text.runs << platform::AttributedText::Run { 0, caption.size(), AppStyle::kGreen };
    // The label may be null when just the text is wanted. Otherwise it keeps its width and its
    // height follows the wrapped text.
    if (label) {
        label->setAttributedText(text);
        label->resize(label->width(), wrappedTextHeight(text.font, text.text, label->width()));
    }
    return text;
}

int CooperationServerCell::heightForModel(const CooperationDivideModel& model)
{
    // Has to equal the width of the two labels, or the text would wrap differently here than in
    // the cell.
    const int width = platform::MainScreen::main().width() - 20;
    const QFont font = AppStyle::systemFont(14);
    const int clinic = wrappedTextHeight(font, QStringLiteral("诊所：") + model.clinic_name, width);
    const int doctor = wrappedTextHeight(font, QStringLiteral("医生：") + model.doctor_name, width);
    return 10 + kPictureSide + 10 + clinic + 5 + doctor + 10;
}

void CooperationServerCell::fillDataWithModel(const CooperationDivideModel& model)
{
    using namespace cooperation_server_cell_detail;
    const int w = platform::MainScreen::main().width();
    if (const std::optional<QColor> color = UtilsStyle::publishStateColor(model.publish)) {
        m_dredgeLab->setText(PublishState::text(model.publish));
        AppStyle::setTextColor(m_dredgeLab, *color);
        LayerBorder::apply(m_dredgeLab, 1, *color);
    }
    const QSize badge = QFontMetrics(m_dredgeLab->font()).size(0, m_dredgeLab->text()).boundedTo(QSize(300, 20));
    const int pictureBottom = 10 + kPictureSide;
    // Keeps the badge's lower edge level with the picture's: text 40 by 17 gives a badge of 45 by
    // 20 at y 70 - 20 = 50.
    m_dredgeLab->setGeometry(
        m_dredgeLab->x(), pictureBottom - (badge.height() + 3), badge.width() + 5, badge.height() + 3);

    fillWithaString(QStringLiteral("诊所："), model.clinic_name, m_whosClinicLab);
    fillWithaString(QStringLiteral("医生："), model.doctor_name, m_doctorNameLab);
    // The clinic name may have wrapped to more lines, so the doctor line is placed again below it.
    m_doctorNameLab->move(10, m_whosClinicLab->geometry().bottom() + 1 + 5);

    m_priceLabel->setText(QString::asprintf("%.1f元", model.price));
    const int priceWidth
        = QFontMetrics(m_priceLabel->font()).size(0, m_priceLabel->text()).boundedTo(QSize(300, 20)).width();
    // The label shrinks to its text, up to 140, and its right edge stays against the arrow.
    const int width = priceWidth < kPriceWidth ? priceWidth : kPriceWidth;
    m_priceLabel->setGeometry(m_rightImgView->x() - width, m_priceLabel->y(), width, m_priceLabel->height());

    RemoteImage::setImage(m_headImageView, model.service_avatar,
        model.service_id != 0 ? QStringLiteral("clinicDefault") : QStringLiteral("customdefaultdiagram_gray_32"));
    m_serverStyleLabel->setText(model.service_name);
    // Needs the final price width. On a screen 375 wide with a price of 60 the name gets 375 - 20
    // - 60 - 8 - 60 - 20 = 207; the lower bound of 0 rules out a negative width.
    m_serverStyleLabel->resize(
        std::max(0, w - 20 - kPictureSide - kArrowWidth - m_priceLabel->width() - 20), m_serverStyleLabel->height());
    m_cellHeight = m_doctorNameLab->geometry().bottom() + 1 + 10;
}
