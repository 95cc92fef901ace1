/*
 * Stacks two wrapped labels and derives the cell height from them. The constructor gives both
 * their fixed width; setClinicModel() then works downwards, as each position needs the measured
 * height of the label above.
 */
#include "Controllers/Utils/Cells/SubDetailCell.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Platform/ui/MainScreen.h"

namespace {
// Uses the label's present text and width, so both must be set before the call.
int textHeight(const QLabel* label)
{
    return wrappedTextHeight(label->font(), label->text(), label->width());
}

LabelStyle wrapped(const QColor& color, int fontSize)
{
    LabelStyle style = UtilsStyle::kWrappedBody;
    style.color = color;
    style.fontSize = fontSize;
    return style;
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
    styleLabel(m_titleLab, wrapped(kTitleColor, 17));
    m_subTitleLab->setGeometry(10, 36, width, 17);
    styleLabel(m_subTitleLab, wrapped(kSubTitleColor, 14));
}

void SubDetailCell::setClinicModel(const std::shared_ptr<ClinicModel>& clinicModel)
{
    // A null model is accepted and empties both texts.
    m_clinicModel = clinicModel;
    m_titleLab->setText(clinicModel ? clinicModel->name : QString());
    m_titleLab->resize(m_titleLab->width(), textHeight(m_titleLab));
    // A title 42 high ends at 52, so the address starts at 57; with an address 17 high the cell
    // becomes 84.
    m_subTitleLab->move(m_subTitleLab->x(), m_titleLab->geometry().bottom() + 1 + 5);
    m_subTitleLab->setText(clinicModel ? clinicModel->address : QString());
    m_subTitleLab->resize(m_subTitleLab->width(), textHeight(m_subTitleLab));
    resize(width(), m_subTitleLab->geometry().bottom() + 1 + 10);
}
