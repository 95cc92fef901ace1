#include "Controllers/News/BYScroller.h"

BYScroller::BYScroller(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    QPalette red = palette();
    red.setColor(QPalette::Window, Qt::red);
    setPalette(red);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}
