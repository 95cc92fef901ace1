#include "Controllers/Base/TabbarButton.h"

#include "Controllers/Base/QRVBadgeView.h"

TabbarButton::TabbarButton(const QRect& frame, QWidget* parent)
    : platform::Button(parent)
{
    setGeometry(frame);
    m_badgeView = QRVBadgeView::badgeViewWithUnreadCount(0, QPoint(frame.width() - 15, 5), this);
}

void TabbarButton::setHighlighted(bool) { }
