/*
 * Shows one clinic as a table row and opens an action sheet from its settings button. The
 * constructor creates the child views once; fillDateWithInfo then puts a clinic into them and lays
 * them out at once, so fittedHeight is up to date when it returns. The sheet's answer arrives in
 * clickedButtonTitle, which posts the clinic the row was last filled with.
 */
#include "Controllers/Clinic/ChangeClinicListCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>

namespace change_clinic_list_cell {

constexpr int kMargin = 10;
constexpr int kMarkSide = 20;
constexpr int kAccWidth = 10;
constexpr int kAccHeight = 20;
constexpr int kNameHeight = 21;
const LabelStyle kNameStyle { .fontSize = 17, .color = Palette::kBlack };
const LabelStyle kTimeStyle { .fontSize = 14, .color = Palette::kDimText };

QWidget* hairline(QWidget* parent)
{
    auto* line = new QWidget(parent);
    fillBackground(line, ClinicCounters::kLineColor);
    return line;
}

} // namespace change_clinic_list_cell

ChangeClinicListCell::ChangeClinicListCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_counters(contentView(), this)
{
    namespace d = change_clinic_list_cell;
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_topLine = d::hairline(content);
    m_bottomLine = d::hairline(content);
    m_headImgView = new QLabel(content);
    m_headImgView->setScaledContents(true);
    m_headImgView->setGeometry(d::kMargin, d::kMargin, kPictureSide, kPictureSide);
    ClinicBadge::clipCorners(m_headImgView, 3);
    m_clinName = plainLabel(content, {}, d::kNameStyle);
    m_lastTimeLab = plainLabel(content, {}, d::kTimeStyle);
    m_markImgView = ::imageView(
        content, QStringLiteral("checked"), QRect(0, 0, d::kMarkSide, d::kMarkSide), QStringLiteral("当前诊所"));
    // The mark starts hidden and nothing in this cell shows it; that is done from outside through
    // markImgView().
    m_markImgView->hide();
    m_accView = ::imageView(content, QStringLiteral("acc"), QRect(0, 0, d::kAccWidth, d::kAccHeight));
    QObject::connect(m_counters.setBtn(), &QAbstractButton::clicked, this, [this] { setAction(); });
    // 122 is only a starting height; layoutSubviews works out the one the content needs.
    resize(platform::MainScreen::main().width(), 122);
}

void ChangeClinicListCell::fillDateWithInfo(const ClinicModel& clinic, const platform::IndexPath& indexPath)
{
    // A copy is kept because the sheet is answered later and needs the whole clinic.
    m_clinic = clinic;
    m_indexPath = indexPath;
    RemoteImage::setImage(m_headImgView, clinic.avatar, QStringLiteral("clinicDefault"));
    m_clinName->setText(clinic.name);
    m_lastTimeLab->setText(QString::fromUtf8(kLastLoginFormat).arg(clinic.last_login));
    m_counters.fill(clinic);
    // Laid out directly, because the name's width and the mark's place depend on the text just
    // set.
    layoutSubviews();
}

void ChangeClinicListCell::layoutSubviews()
{
    namespace d = change_clinic_list_cell;
    platform::TableViewCell::layoutSubviews();
    const int w = platform::MainScreen::main().width();
    // Keeps a long name from pushing the mark into the arrow. On a 375 px wide screen the limit is
    // 375 - 40 - 60 - 10 - 20 = 245; the mark then ends at 80 + 245 + 10 + 20 = 355, just where
    // the arrow starts.
    const int maxName = w - 40 - kPictureSide - d::kAccWidth - d::kMarkSide;
    const int nameWidth = qMin(QFontMetrics(m_clinName->font()).horizontalAdvance(m_clinName->text()) + 1, maxName);
    const int textLeft = d::kMargin + kPictureSide + d::kMargin;
    m_clinName->setGeometry(textLeft, d::kMargin, nameWidth, d::kNameHeight);
    // In whole numbers 21 / 2 is 10, so the centre is y = 20 and both 20 px high icons start at y
    // = 10.
    const int nameCentre = d::kMargin + d::kNameHeight / 2;
    m_markImgView->move(textLeft + nameWidth + d::kMargin, nameCentre - d::kMarkSide / 2);
    m_accView->move(w - d::kMargin - d::kAccWidth, nameCentre - d::kAccHeight / 2);
    m_lastTimeLab->setGeometry(textLeft, d::kMargin + d::kNameHeight + 20, w - kPictureSide - 25, 17);
    m_counters.place(d::kMargin + kPictureSide + d::kMargin, w);
    // The counters are placed before this line because the row's height follows from where they
    // end.
    m_fittedHeight = m_counters.bottom() + d::kMargin;
    m_topLine->setGeometry(0, 0, w, 1);
    m_bottomLine->setGeometry(0, m_fittedHeight - 1, w, 1);
}

void ChangeClinicListCell::setAction()
{
    auto* sheet = new SSActionSheet(QRect(QPoint(), platform::MainScreen::main().bounds()));
    sheet->initWithOnlyViewClinicDataSource();
    sheet->setDelegate(this);
    sheet->show();
}

void ChangeClinicListCell::clickedButtonTitle(SSActionSheet*, const QString& title)
{
    // The button is recognised by its title, so the text must equal kViewClinicTitle exactly; any
    // other title does nothing.
    if (title == QString::fromUtf8(ClinicCounters::kViewClinicTitle))
        ClinicCounters::postClinic(k_Notyfication_View_Clinic_Detail, m_clinic);
}
