/*
 * Shows a framed text across the screen and sizes itself to it. The geometry is worked out in
 * setTipWord, so a view built by the constructor alone has no layout until that is called.
 */
#include "Controllers/Profile/QRVTipView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Platform/ui/MainScreen.h"

QRVTipView::QRVTipView(QWidget* parent)
    : QWidget(parent)
    , m_insetLabel(new InsetsLabel(QMarginsF(3, 3, 3, 3), this))
{
    styleLabel(m_insetLabel,
        { .fontSize = kFontSize,
            .color = Palette::kOrange,
            .alignment = Qt::AlignLeft | Qt::AlignTop,
            .wordWrap = true });
    LayerBorder::apply(m_insetLabel, 0.5, Palette::kOrange);
}

QRVTipView* QRVTipView::tipWithTitle(const QString& title, QWidget* parent)
{
    auto* tip = new QRVTipView(parent);
    tip->setTipWord(title);
    return tip;
}

void QRVTipView::setTipWord(const QString& word)
{
    m_tipWord = word;
    m_insetLabel->setText(word);
    const int w = platform::MainScreen::main().width();
    // Measured at the label's width less its two insets of 3: a screen of 320 gives a label of 300
    // and a text width of 294. The 8 added below covers both insets and 2 spare; the 28 adds
    // margins of 10 above and below.
    const int h = wrappedTextHeight(AppStyle::systemFont(kFontSize), word, w - 26);
    m_insetLabel->setGeometry(10, 10, w - 20, h + 8);
    resize(w, h + 28);
}
