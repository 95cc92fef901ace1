/*
 * Shows a block of advice text in a row that grows with it. The constructor creates the widgets,
 * and setAdviceModel sets the text first, then measures it and derives the box and row heights
 * from the result.
 */
#include "Controllers/Orders/Detail/QRVCommentsCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Detail/VideoAudioRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"

using namespace DetailRowParts;

QRVCommentsCell::QRVCommentsCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    chargedLab = VideoAudioRowParts::sectionTitle(content, greenLine, kGreen);
    borderView = new QWidget(content);
    chargedInfoLab = OrderRowParts::label(borderView, 14, VideoAudioRowParts::kValueGrey, true);
}

void QRVCommentsCell::setAdviceModel(const AdviceModel& adviceModel)
{
    chargedLab->setText(QStringLiteral("医嘱"));
    const bool present = !adviceModel.doctor_advice.isEmpty();
    LayerBorder::apply(borderView, present ? 0 : 0.5, kOrange);
    chargedInfoLab->setText(present ? adviceModel.doctor_advice : QString::fromUtf8(kNoAdviceText));
    setTextColor(chargedInfoLab, present ? VideoAudioRowParts::kValueGrey : kOrange);
    const int w = screenWidth();
    // The measuring width must equal the label's width, which is the box's w - 20 less 10 on
    // either side. With a different width the text could wrap into more lines than the height
    // allows for.
    const int textHeight = wrappedTextHeight(chargedInfoLab->font(), chargedInfoLab->text(), w - 40);
    chargedInfoLab->setGeometry(10, 10, w - 40, textHeight);
    borderView->setGeometry(10, 50, w - 20, textHeight + 20);
    resize(w, 50 + textHeight + 20 + 10);
}
