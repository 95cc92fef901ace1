/*
 * Shows an entry's name in one wrapping label; both ways of setting the text lay the label out at
 * once, since its height depends on the text.
 */
#include "Controllers/Orders/List/NormCell.h"

#include "Controllers/Utils/Builder.h"

NormCell::NormCell(QWidget* parent)
    : BaseCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , titleLab(plainLabel(contentView(), {},
          LabelStyle {
              .fontSize = 14, .color = kTitleColor, .alignment = Qt::AlignLeft | Qt::AlignVCenter, .wordWrap = true }))
{
}

void NormCell::fillDataWithModel(const ScreeningModel& model)
{
    titleLab->setText(model.name);
    layoutSubviews();
    resize(width(), titleLab->geometry().bottom() + 1);
}

void NormCell::cellBinData(const QString& text)
{
    titleLab->setText(text);
    layoutSubviews();
}

void NormCell::layoutSubviews()
{
    BaseCell::layoutSubviews();
    setTextColor(titleLab, kTitleColor);
    const int w = std::max(0, contentView()->width() - 30);
    const int textHeight = wrappedTextHeight(titleLab->font(), titleLab->text(), w);
    const int h = std::max(textHeight, contentView()->height());
    // Short text fills the content height at y 0; text 60 high in a content 44 high starts at -8
    // and spills equally above and below.
    titleLab->setGeometry(15, (contentView()->height() - h) / 2, w, h);
}
