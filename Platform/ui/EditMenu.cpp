/*
 * Draws a bar of text buttons with an arrow below it, placed above a target rectangle, and wraps
 * the clipboard's text. One menu is shared and lives as a child of the overlay window. Callers set
 * the items and the target, then make the menu visible, which is when the layout is computed. A
 * tap on a button goes through tapItem(), and a press elsewhere hides the menu.
 */
#include "Platform/ui/EditMenu.h"

#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/Palette.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace platform {

namespace edit_menu_detail {
constexpr int kBarHeight = 36;
constexpr int kArrow = 7;
constexpr int kItemPadding = 14;
// The guarded pointer turns null when the window deletes its child menu, so shared() then builds a
// new one instead of using a dead one.
QPointer<EditMenu>& instance()
{
    static QPointer<EditMenu> menu;
    return menu;
}
} // namespace edit_menu_detail

EditMenu* EditMenu::shared()
{
    QPointer<EditMenu>& menu = edit_menu_detail::instance();
    QWidget* window = OverlayHost::window();
    // A menu belongs to one window, so a change of overlay window replaces it, and the items and
    // target set on the old menu don't carry over.
    if (menu && window && menu->parentWidget() != window) {
        menu->deleteLater();
        menu = nullptr;
    }
    if (!menu)
        menu = new EditMenu(window);
    return menu;
}

EditMenu::EditMenu(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("editMenu"));
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
    // Filtering the whole application is what lets the menu notice presses on widgets outside
    // itself.
    qApp->installEventFilter(this);
}

void EditMenu::setMenuItems(const QList<Item>& items)
{
    m_items = items;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const Item& item : m_items) {
        auto* button = new QPushButton(item.title, this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(palette::editMenuButtonSheet());
        const QString title = item.title;
        // The button holds a copy of the title and looks the item up when clicked. Of two items
        // with the same title, both buttons run the first.
        connect(button, &QPushButton::clicked, this, [this, title] { tapItem(title); });
        m_buttons << button;
    }
    if (isVisible())
        layoutItems();
}

QStringList EditMenu::itemTitles() const
{
    QStringList titles;
    for (const Item& item : m_items)
        titles << item.title;
    return titles;
}

// Only stores the target; a menu already on screen doesn't move until the next layout.
void EditMenu::setTargetRect(const QRect& rect, QWidget* view)
{
    m_target = rect;
    m_targetView = view;
}

void EditMenu::setMenuVisible(bool visible)
{
    if (!visible || m_items.isEmpty()) {
        hide();
        return;
    }
    layoutItems();
    show();
    raise();
}

bool EditMenu::tapItem(const QString& title)
{
    for (const Item& item : m_items) {
        if (item.title != title)
            continue;
        // Hidden before the action runs, so an action that shows the menu again isn't undone. An
        // item without an action still counts as found.
        hide();
        if (item.action)
            item.action();
        return true;
    }
    return false;
}

void EditMenu::layoutItems()
{
    int x = 0;
    for (QWidget* button : m_buttons) {
        const int w = button->fontMetrics().horizontalAdvance(static_cast<QPushButton*>(button)->text())
            + 2 * edit_menu_detail::kItemPadding;
        button->setGeometry(x, 0, w, edit_menu_detail::kBarHeight);
        x += w;
    }
    QWidget* host = parentWidget();
    QRect target = m_target;
    // The target is given in its view's coordinates and must be mapped to the window. Without a
    // view it is taken as window coordinates.
    if (m_targetView && host)
        target = QRect(m_targetView->mapTo(host, m_target.topLeft()), m_target.size());
    const int width = qMax(x, 1);
    const int height = edit_menu_detail::kBarHeight + edit_menu_detail::kArrow;
    int left = target.center().x() - width / 2;
    // Keeps 4 points free at the sides: in a 320-point window a 120-point menu has its left
    // between 4 and 196. The inner qMax stops the upper limit from falling below 4 when the menu
    // is wider than the window.
    if (host)
        left = qBound(4, left, qMax(4, host->width() - width - 4));
    // Bar and arrow take 43 points, so a target at y 100 puts the menu at 57. A target at 20 puts
    // it at 0, where it overlaps the target.
    const int top = qMax(0, target.top() - height);
    setGeometry(left, top, width, height);
}

bool EditMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (isVisible() && event->type() == QEvent::MouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != this && !isAncestorOf(w))
            hide();
    }
    // The press isn't consumed here, so it closes the menu and still reaches the widget under it.
    return QWidget::eventFilter(watched, event);
}

void EditMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(platform::palette::withAlpha(platform::palette::kMenuBackground, 235));
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), edit_menu_detail::kBarHeight), 6, 6);
    const qreal cx = width() / 2.0;
    QPolygonF arrow;
    arrow << QPointF(cx - edit_menu_detail::kArrow, edit_menu_detail::kBarHeight)
          << QPointF(cx + edit_menu_detail::kArrow, edit_menu_detail::kBarHeight)
          << QPointF(cx, edit_menu_detail::kBarHeight + edit_menu_detail::kArrow);
    path.addPolygon(arrow);
    // Merges bar and arrow into one outline, filled in a single pass.
    p.drawPath(path.simplified());
    p.setPen(platform::palette::withAlpha(platform::palette::kWhite, 80));
    // Starts at the second button, so separators stand only between items.
    for (int i = 1; i < m_buttons.size(); ++i) {
        const int x = m_buttons[i]->x();
        p.drawLine(x, 8, x, edit_menu_detail::kBarHeight - 8);
    }
}

void setPasteboardString(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

QString pasteboardString()
{
    return QApplication::clipboard()->text();
}

} // namespace platform
