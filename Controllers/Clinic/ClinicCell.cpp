#include "Controllers/Clinic/ClinicCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Clinic/ClinicCounters.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>

namespace clinic_cell {

constexpr int kMargin = 10;
constexpr int kButtonHeight = 32;
constexpr int kNameHeight = 25;
constexpr int kRightSide = 20;
const LabelStyle kInviteStyle { .fontSize = 17, .color = Palette::kBlack, .wordWrap = true };
const LabelStyle kNameStyle { .fontSize = 20, .color = Palette::kBlack };
const LabelStyle kLineStyle { .fontSize = 17, .color = Palette::kDimText, .wordWrap = true };

QWidget* invitationLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    fillBackground(line, ClinicCounters::kLineColor);
    return line;
}

int wrappedHeight(const QLabel* label, int width)
{
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap | Qt::TextWrapAnywhere, label->text())
        .height();
}

} // namespace clinic_cell

ClinicCell::ClinicCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    namespace d = clinic_cell;
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_topLine = d::invitationLine(content);
    m_bottonLine = d::invitationLine(content);
    m_bindLab = plainLabel(content, {}, d::kInviteStyle);
    m_lineView = d::invitationLine(content);
    m_headImgView = new QLabel(content);
    m_headImgView->setScaledContents(true);
    // The corners are cut for the picture's size, which never changes; only its place does.
    m_headImgView->resize(kPictureSide, kPictureSide);
    ClinicBadge::clipCorners(m_headImgView, 3);
    m_clinicName = plainLabel(content, {}, d::kNameStyle);
    m_rightImg = ::imageView(content, QStringLiteral("right"), QRect(0, 0, d::kRightSide, d::kRightSide));
    m_addLabel = plainLabel(content, {}, d::kLineStyle);
    m_clinTelLab = plainLabel(content, {}, d::kLineStyle);
    m_refusedBtn = textButton(content, QString::fromUtf8(kRefuseTitle),
        ButtonStyle { .fontSize = 17,
            .titleColor = kRed,
            .background = Palette::kWhite,
            .pressedBackground = Palette::kPressedWhite,
            .cornerRadius = 3 });
    LayerBorder::apply(m_refusedBtn, 1, kRed, 3);
    m_acceptBtn = textButton(content, QString::fromUtf8(kAcceptTitle), ClinicStyle::kAccept);
    m_setBtn = textButton(content, QString::fromUtf8(ClinicCounters::kSettingsTitle),
        ButtonStyle {
            .fontSize = 14, .titleColor = AppStyle::kGreen, .background = ClinicCounters::kGroupedBackground });
    QObject::connect(m_refusedBtn, &QAbstractButton::clicked, this, [this] { btnClick(kRefuseTag); });
    QObject::connect(m_acceptBtn, &QAbstractButton::clicked, this, [this] { btnClick(kAcceptTag); });
    QObject::connect(m_setBtn, &QAbstractButton::clicked, this, [this] { setAction(); });
    resize(platform::MainScreen::main().width(), 220);
}

void ClinicCell::fillDateWithInfo(const ClinicModel& row)
{
    m_row = row;
    m_cliniModel = row;
    m_bindLab->setText(QString::fromUtf8(kInviteFormat).arg(row.clinic.name));
    RemoteImage::setImage(m_headImgView, row.clinic.avatar, QStringLiteral("clinicDefault"));
    m_clinicName->setText(row.clinic.name);
    m_addLabel->setText(QString::fromUtf8(kManagerFormat).arg(row.manager_name));
    m_clinTelLab->setText(QString::fromUtf8(kPhoneFormat).arg(row.clinic.phone));
    layoutSubviews();
}

void ClinicCell::layoutSubviews()
{
    namespace d = clinic_cell;
    platform::TableViewCell::layoutSubviews();
    const int w = platform::MainScreen::main().width();
    m_bindLab->setGeometry(d::kMargin, d::kMargin, w - 20, d::wrappedHeight(m_bindLab, w - 20));
    const int lineTop = m_bindLab->geometry().bottom() + 1 + d::kMargin;
    m_lineView->setGeometry(d::kMargin, lineTop, w - 20, 1);
    const int pictureTop = lineTop + 1 + d::kMargin;
    m_headImgView->setGeometry(d::kMargin, pictureTop, kPictureSide, kPictureSide);
    const int textLeft = d::kMargin + kPictureSide + d::kMargin;
    const int textMax = w - 30 - kPictureSide;
    const int nameWidth = qMin(
        QFontMetrics(m_clinicName->font()).horizontalAdvance(m_clinicName->text()) + 1, textMax - d::kRightSide - 5);
    m_clinicName->setGeometry(textLeft, pictureTop, nameWidth, d::kNameHeight);
    m_rightImg->move(textLeft + nameWidth + 5, pictureTop + (d::kNameHeight - d::kRightSide) / 2);
    const int managerTop = pictureTop + d::kNameHeight + 15;
    m_addLabel->setGeometry(textLeft, managerTop, textMax, d::wrappedHeight(m_addLabel, textMax));
    const int telTop = m_addLabel->geometry().bottom() + 1 + 5;
    m_clinTelLab->setGeometry(textLeft, telTop, textMax, QFontMetrics(m_clinTelLab->font()).height());
    const int buttonsTop = m_clinTelLab->geometry().bottom() + 1 + d::kMargin;
    const int buttonWidth = (w - 70) / 2;
    m_refusedBtn->setGeometry(d::kMargin, buttonsTop, buttonWidth, d::kButtonHeight);
    m_acceptBtn->setGeometry(d::kMargin + buttonWidth + 5, buttonsTop, buttonWidth, d::kButtonHeight);
    m_setBtn->setGeometry(
        d::kMargin + 2 * (buttonWidth + 5), buttonsTop, ClinicCounters::kSettingsWidth, d::kButtonHeight);
    m_fittedHeight = buttonsTop + d::kButtonHeight + d::kMargin;
    m_topLine->setGeometry(0, 0, w, 1);
    m_bottonLine->setGeometry(0, m_fittedHeight - 1, w, 1);
}

void ClinicCell::btnClick(int tag)
{
    if (m_raDelegate)
        m_raDelegate->clickedWithTag(tag - kRefuseTag, m_cliniModel);
}

void ClinicCell::setAction()
{
    auto* sheet = new SSActionSheet(QRect(QPoint(), platform::MainScreen::main().bounds()));
    sheet->initWithOnlyViewClinicDataSource();
    sheet->setDelegate(this);
    sheet->show();
}

void ClinicCell::clickedButtonTitle(SSActionSheet*, const QString& title)
{
    if (title == QString::fromUtf8(ClinicCounters::kViewClinicTitle))
        ClinicCounters::postClinic(k_Notyfication_View_Clinic_Detail, m_row);
}
