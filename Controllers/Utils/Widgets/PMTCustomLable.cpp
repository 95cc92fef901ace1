/*
 * Styles a label as a framed note and sizes it to its text. Both sizing methods measure the
 * wrapped text in the given font, apply the style, then resize with 6 added for the insets of 3 on
 * either side.
 */
#include "Controllers/Utils/Widgets/PMTCustomLable.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <climits>

namespace {
// The width is that of the text alone, so callers take the insets off before and add them back
// after.
QRect measure(const QString& text, int fontSize, int width, int maxHeight)
{
    QRect size = QFontMetrics(AppStyle::systemFont(fontSize))
                     .boundingRect(QRect(0, 0, width, maxHeight), Qt::TextWordWrap, text);
    // Qt reports the whole text's height whatever the box's.
    size.setHeight(std::min(size.height(), maxHeight));
    return size;
}
} // namespace

PMTCustomLable::PMTCustomLable(QWidget* parent)
    : InsetsLabel(QMarginsF(3, 3, 3, 3), parent)
{
}

PMTCustomLable::PMTCustomLable(const QRect& frame, QWidget* parent)
    : InsetsLabel(frame, QMarginsF(3, 3, 3, 3), parent)
{
}

void PMTCustomLable::style(const QString& text, const QColor& textColor, int textFont)
{
    setText(text);
    setTextColor(this, textColor);
    setFont(AppStyle::systemFont(textFont));
    setWordWrap(true);
    // Applying again restyles the existing border, so repeated calls don't stack frames.
    LayerBorder::apply(this, 1, textColor);
}

void PMTCustomLable::InsetsLab(const QString& text, const QColor& textColor, int textFont)
{
    const int screenWidth = platform::MainScreen::main().width();
    // On a screen 320 wide the text wraps at 294 and the label becomes 300 wide, the same 294 plus
    // two insets. The huge height means no practical limit.
    const QRect size = measure(text, textFont, screenWidth - 26, INT_MAX / 2);
    style(text, textColor, textFont);
    resize(screenWidth - 20, size.height() + 6);
}

void PMTCustomLable::text(const QString& text, const QColor& textColor, int textFont)
{
    if (text.isEmpty())
        return;
    // Text height is capped at 1000, so the label is at most 1006 high.
    const QRect size = measure(text, textFont, platform::MainScreen::main().width() - 26, 1000);
    style(text, textColor, textFont);
    resize(size.width() + 6, size.height() + 6);
}
