#include "Controllers/Clinic/ClinicAORCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>

namespace clinic_aor_cell {

constexpr int kMargin = 10;
constexpr int kMarkSide = 20;
constexpr int kAccWidth = 10;
constexpr int kAccHeight = 20;
constexpr int kNameHeight = 25;
const LabelStyle kNameStyle { .fontSize = 20, .color = Palette::kBlack };
const LabelStyle kLineStyle { .fontSize = 17, .color = Palette::kDimText, .wordWrap = true };

QWidget* aorHairline(QWidget* parent)
{
    auto* line = new QWidget(parent);
    fillBackground(line, ClinicCounters::kLineColor);
    return line;
}

} // namespace clinic_aor_cell

ClinicAORCell::ClinicAORCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_counters(contentView(), this)
{
    namespace d = clinic_aor_cell;
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_topLine = d::aorHairline(content);
    m_bottomLine = d::aorHairline(content);
    m_headImgView = new QLabel(content);
    m_headImgView->setScaledContents(true);
    m_headImgView->setGeometry(d::kMargin, d::kMargin, kPictureSide, kPictureSide);
    ClinicBadge::clipCorners(m_headImgView, 3);
    m_clinName = plainLabel(content, {}, d::kNameStyle);
    m_addressLab = plainLabel(content, {}, d::kLineStyle);
    m_telLab = plainLabel(content, {}, d::kLineStyle);
    m_markImgView = ::imageView(
        content, QStringLiteral("checked"), QRect(0, 0, d::kMarkSide, d::kMarkSide), QStringLiteral("当前诊所"));
    m_markImgView->hide();
    m_accView = ::imageView(content, QStringLiteral("acc"), QRect(0, 0, d::kAccWidth, d::kAccHeight));
    QObject::connect(m_counters.setBtn(), &QAbstractButton::clicked, this, [this] { setAction(); });
    resize(platform::MainScreen::main().width(), 160);
}

void ClinicAORCell::fillDateWithInfo(const ClinicModel& row, const platform::IndexPath& indexPath)
{
    m_row = row;
    m_indexPath = indexPath;
    RemoteImage::setImage(m_headImgView, row.clinic.avatar, QStringLiteral("clinicDefault"));
    m_clinName->setText(row.clinic.name);
    m_addressLab->setText(QString::fromUtf8(kManagerFormat).arg(row.manager_name));
    m_telLab->setText(QString::fromUtf8(kPhoneFormat).arg(row.clinic.phone));
    m_counters.fill(row);
    layoutSubviews();
}

void ClinicAORCell::layoutSubviews()
{
    namespace d = clinic_aor_cell;
    platform::TableViewCell::layoutSubviews();
    const int w = platform::MainScreen::main().width();
    const int textLeft = d::kMargin + kPictureSide + d::kMargin;
    const int maxName = w - 40 - kPictureSide - d::kAccWidth - d::kMarkSide;
    const int nameWidth = qMin(QFontMetrics(m_clinName->font()).horizontalAdvance(m_clinName->text()) + 1, maxName);
    m_clinName->setGeometry(textLeft, d::kMargin, nameWidth, d::kNameHeight);
    const int nameCentre = d::kMargin + d::kNameHeight / 2;
    m_markImgView->move(textLeft + nameWidth + d::kMargin, nameCentre - d::kMarkSide / 2);
    m_accView->move(w - d::kMargin - d::kAccWidth, nameCentre - d::kAccHeight / 2);
    // The manager line wraps: a long name pushes the phone line and the counters down.
    const int managerMax = w - 20 - kPictureSide - d::kAccWidth;
    const QRect managerRect = QFontMetrics(m_addressLab->font())
                                  .boundingRect(QRect(0, 0, managerMax, 10000), Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                      m_addressLab->text());
    const int pictureBottom = d::kMargin + kPictureSide;
    m_addressLab->setGeometry(
        textLeft, pictureBottom - 42 - 5, qMin(managerRect.width() + 1, managerMax), managerRect.height());
    const int telTop = m_addressLab->geometry().bottom() + 1 + 5;
    const int telHeight = QFontMetrics(m_telLab->font()).height();
    m_telLab->setGeometry(textLeft, telTop, w - kPictureSide - 25, telHeight);
    m_counters.place(telTop + telHeight + d::kMargin, w);
    m_fittedHeight = m_counters.bottom() + d::kMargin;
    m_topLine->setGeometry(0, 0, w, 1);
    m_bottomLine->setGeometry(0, m_fittedHeight - 1, w, 1);
}

void ClinicAORCell::setAction()
{
    auto* sheet = new SSActionSheet(QRect(QPoint(), platform::MainScreen::main().bounds()));
    sheet->initWithDataSource();
    sheet->setDelegate(this);
    sheet->show();
}

void ClinicAORCell::clickedButtonTitle(SSActionSheet*, const QString& title)
{
    if (title == QString::fromUtf8(ClinicCounters::kViewClinicTitle))
        ClinicCounters::postClinic(k_Notyfication_View_Clinic_Detail, m_row);
    else if (title == QString::fromUtf8(ClinicCounters::kCancelBindingTitle))
        ClinicCounters::postClinic(k_Notyfication_Cancel_Banding, m_row);
}
