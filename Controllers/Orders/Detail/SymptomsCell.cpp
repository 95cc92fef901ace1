/*
 * Lays out a row of symptom pictures with the description below them, or a bordered note when both
 * are missing. fillDataWithsymptomsInfo() keeps the split picture list, and a tap on the strip
 * hands that same list and the tapped index to the delegate through imgBtnAction().
 */
#include "Controllers/Orders/Detail/SymptomsCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"

#include <cmath>

using namespace DetailRowParts;

SymptomsCell::SymptomsCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_strip(std::make_unique<PictureStrip>(contentView(), QStringLiteral("症状图片")))
{
    setBackgroundColor(Palette::kWhite);
    noteLabel = OrderRowParts::label(contentView(), 14, kOrange, false);
    noteLabel->setText(QString::fromUtf8(kEmptyText));
    LayerBorder::apply(noteLabel, 0.5, kOrange, 0);
    noteLabel->hide();
    descriptionLab = OrderRowParts::label(contentView(), 14, kGrey, true);
    lineView = hairline(contentView());
    m_strip->setOnTap([this](int index) { imgBtnAction(index); });
}

void SymptomsCell::imgBtnAction(int index)
{
    // The delegate is optional; without one a tap does nothing.
    if (m_delegate)
        m_delegate->postWithSymptomsCell(this, index, m_images);
}

void SymptomsCell::fillDataWithsymptomsInfo(const SymptomModel& symptom)
{
    m_symptom = symptom;
    const int w = screenWidth();
    m_images = splitHrefs(symptom.img_hrefs);
    // The note depends on the raw texts of the model, not on the split list.
    const bool empty = symptom.img_hrefs.isEmpty() && symptom.descriptions.isEmpty();
    noteLabel->setGeometry(10, 10, w - 20, empty ? 30 : 0);
    noteLabel->setVisible(empty);

    const double stripBottom = m_strip->show(m_images, 10, QStringLiteral("two-dimensionalcode130"));
    // Without pictures the text starts at 10 and the strip's bottom is ignored.
    const double textTop = m_images.isEmpty() ? 10 : stripBottom + 10;
    descriptionLab->setText(symptom.descriptions);
    const int textHeight
        = symptom.descriptions.isEmpty() ? 0 : wrappedTextHeight(descriptionLab->font(), symptom.descriptions, w - 20);
    descriptionLab->setGeometry(10, int(std::lround(textTop)), w - 20, textHeight);

    // The last part present decides the height. With neither text nor pictures it is 50: the
    // note's 30 with 10 above and below.
    if (!symptom.descriptions.isEmpty())
        m_rowHeight = textTop + textHeight + 10;
    else if (!m_images.isEmpty())
        m_rowHeight = stripBottom + 10;
    else
        m_rowHeight = 50;
    // The line is placed from the rounded height, so it stays on the last point of the row.
    const int rowHeight = int(std::lround(m_rowHeight));
    lineView->setGeometry(0, rowHeight - 1, w, 1);
    resize(w, rowHeight);
}
