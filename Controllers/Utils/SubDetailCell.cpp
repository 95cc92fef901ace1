/*
 * Shows a clinic's name with its address below, and fits its own height to the two texts. The
 * constructor fixes the label widths and fonts, which setClinicModel then relies on to measure
 * wrapped text. Each new model lays the cell out again from top to bottom.
 */
#include "Controllers/Utils/SubDetailCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <climits>

namespace {
int textHeight(const QLabel* label)
{
    // Only the label's width limits the text; the height is practically unbounded. Font and width
    // must therefore be set before measuring.
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, label->width(), INT_MAX / 2), Qt::TextWordWrap, label->text())
        .height();
}

void styleLabel(QLabel* label, const QColor& color, int fontSize)
{
    // Keeps markup in a name or address from being interpreted; it appears as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(AppStyle::systemFont(fontSize));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}
} // namespace

SubDetailCell::SubDetailCell(QWidget* parent)
    : BaseCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_titleLab(new QLabel(contentView()))
    , m_subTitleLab(new QLabel(contentView()))
{
    resize(platform::MainScreen::main().width(), 64);
    initSubViews();
}

void SubDetailCell::initSubViews()
{
    const int width = platform::MainScreen::main().width() - 20;
    m_titleLab->setGeometry(10, 10, width, 21);
    styleLabel(m_titleLab, kTitleColor, 17);
    m_subTitleLab->setGeometry(10, 36, width, 17);
    styleLabel(m_subTitleLab, kSubTitleColor, 14);
}

void SubDetailCell::setClinicModel(const std::shared_ptr<ClinicModel>& clinicModel)
{
    // A null model empties both labels, so a reused cell keeps no text from its previous clinic.
    m_clinicModel = clinicModel;
    m_titleLab->setText(clinicModel ? clinicModel->name : QString());
    m_titleLab->resize(m_titleLab->width(), textHeight(m_titleLab));
    // QRect's bottom() is top + height - 1, hence the + 1. A title 21 high at y 10 ends at 30,
    // putting the address at 36.
    m_subTitleLab->move(m_subTitleLab->x(), m_titleLab->geometry().bottom() + 1 + 5);
    m_subTitleLab->setText(clinicModel ? clinicModel->address : QString());
    m_subTitleLab->resize(m_subTitleLab->width(), textHeight(m_subTitleLab));
    resize(width(), m_subTitleLab->geometry().bottom() + 1 + 10);
}
