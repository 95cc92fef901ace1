/*
 * Builds a frameless scroll area that fills its background with red through the Window role of its
 * palette.
 */
#include "Controllers/News/BYScroller.h"

#include "Controllers/Base/Palette.h"

BYScroller::BYScroller(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    QPalette red = palette();
    red.setColor(QPalette::Window, Palette::kRed);
    setPalette(red);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}
