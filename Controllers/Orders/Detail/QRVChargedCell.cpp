/*
 * Builds the row that lists suggested medicines. The constructor creates the widgets once, and
 * setAdviceModel can then fill and place them any number of times. Names and quantities sit in two
 * separate multi-line labels, matched purely by line position. The row resizes itself at the end,
 * so its height follows the number of entries.
 */
#include "Controllers/Orders/Detail/QRVChargedCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Detail/VideoAudioRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"

#include <QStringList>

using namespace DetailRowParts;

QRVChargedCell::QRVChargedCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    chargedLab = VideoAudioRowParts::sectionTitle(content, greenLine, kGreen);
    borderView = new QWidget(content);
    chargedInfoLab = OrderRowParts::label(borderView, 14, VideoAudioRowParts::kValueGrey, true);
    drugLab = OrderRowParts::label(borderView, 14, VideoAudioRowParts::kValueGrey, true);
    drugLab->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void QRVChargedCell::setAdviceModel(const AdviceModel& adviceModel)
{
    chargedLab->setText(QStringLiteral("建议用药"));
    QStringList names;
    QStringList numbers;
    // Both lists grow by one for each entry; leaving an entry out of one alone would shift the
    // later quantities to the wrong medicines.
    for (const PrescriptionModel& entry : adviceModel.doctor_prescription) {
        names << entry.name;
        numbers << QStringLiteral("x%1").arg(entry.number);
    }
    const bool present = !names.isEmpty();
    LayerBorder::apply(borderView, present ? 0 : 0.5, kOrange);
    const int w = screenWidth();
    // Names do not wrap, so each quantity stays on its medicine's line.
    chargedInfoLab->setWordWrap(false);
    chargedInfoLab->setText(present ? names.join(QLatin1Char('\n')) : QString::fromUtf8(kNoMedicineText));
    setTextColor(chargedInfoLab, present ? VideoAudioRowParts::kValueGrey : kOrange);
    drugLab->setText(present ? numbers.join(QLatin1Char('\n')) : QString());
    drugLab->setVisible(present);
    // The note shown for an empty list still needs one line of height.
    const int lines = present ? int(names.size()) : 1;
    const int textHeight = lines * chargedInfoLab->fontMetrics().lineSpacing();
    chargedInfoLab->setGeometry(10, 10, w - 100, textHeight);
    drugLab->setGeometry(w - 90, 10, 60, textHeight);
    borderView->setGeometry(10, 50, w - 20, textHeight + 20);
    // Three names at a line spacing of 20 give a text height of 60, a box of 80 and a row of 50 +
    // 60 + 20 + 10 = 140.
    resize(w, 50 + textHeight + 20 + 10);
}
