/*
 * Keeps a list of tab screens, shows the selected one and draws a row of titled buttons under it.
 * A tap on a button goes through setSelectedIndex, which wraps the swap of screens in appearance
 * transitions when the container itself is visible. The screens sit in a content widget, the
 * buttons in the bar, and layoutChildren sizes both from one question: is the bar shown? The
 * selected index, the list and the buttons must agree, so a new list ends by rebuilding the
 * buttons and laying out again.
 */
#include "Platform/ui/TabBarController.h"

#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Palette.h"

#include <QAbstractButton>
#include <QPainter>

namespace platform {

namespace {

// One item of the platform's tab bar: the tab's title, tinted when selected.
class TabItem final : public QAbstractButton {
public:
    explicit TabItem(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCheckable(true);
        // The items share the bar as parent, so checking one unchecks the others; setSelectedIndex
        // relies on this and checks just the new item.
        setAutoExclusive(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFont f = font();
        f.setPixelSize(10);
        p.setFont(f);
        p.setPen(isChecked() ? platform::palette::kSystemBlue : platform::palette::kTabGrey);
        p.drawText(rect().adjusted(0, 0, 0, -4), Qt::AlignHCenter | Qt::AlignBottom, text());
    }
};

class PlatformTabBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), platform::palette::kBackground);
        p.fillRect(QRectF(0, 0, width(), 0.5), platform::palette::withAlpha(platform::palette::kBlack, 60));
    }
};

// A screen's own title wins. A navigation stack without one takes the title of its first screen,
// so pushing further screens does not rename the tab.
QString tabTitle(ViewController* c)
{
    if (!c->title().isEmpty())
        return c->title();
    if (auto* nav = qobject_cast<NavigationController*>(c)) {
        const auto stack = nav->viewControllers();
        if (!stack.isEmpty())
            return stack.first()->title();
    }
    return {};
}

} // namespace

TabBarController::TabBarController(QWidget* parent)
    : ViewController(parent)
{
    m_content = new QWidget(this);
    m_bar = new PlatformTabBar(this);
    resize(MainScreen::main().bounds());
}

TabBarController::~TabBarController() = default;

// Selection follows the screen, not its position: with B selected in A, B, C, a new list B, D
// selects index 0. If the old screen is gone, the first tab is taken, or -1 for an empty list.
// selectedIndexChanged is not emitted here.
void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    ViewController* oldSelected = selectedViewController();
    const bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    QList<ViewController*> dropped;
    for (const auto& c : m_controllers)
        if (c && !controllers.contains(c))
            dropped.push_back(c);
    m_controllers.clear();
    for (ViewController* c : controllers) {
        // Nulls and repeats are skipped, so an index counts the accepted screens and may differ
        // from the position in the caller's list.
        if (!c || m_controllers.contains(c))
            continue;
        m_controllers.push_back(c);
        addChildViewController(c);
        c->setParent(m_content);
        c->hide();
    }
    int index = oldSelected ? int(m_controllers.indexOf(oldSelected)) : -1;
    if (index < 0)
        index = m_controllers.isEmpty() ? -1 : 0;
    ViewController* newSelected = index >= 0 ? m_controllers[index].data() : nullptr;
    m_selected = index;
    if (visible && oldSelected && oldSelected != newSelected) {
        oldSelected->beginAppearanceTransition(false, false);
        oldSelected->endAppearanceTransition();
    }
    if (newSelected) {
        newSelected->loadViewIfNeeded();
        newSelected->show();
        if (visible && newSelected != oldSelected) {
            newSelected->beginAppearanceTransition(true, false);
            newSelected->endAppearanceTransition();
        }
    }
    // Discarded last, after a dropped screen that was selected has had its disappearance
    // transition.
    for (ViewController* c : dropped)
        c->discard();
    rebuildItems();
    layoutChildren();
}

QList<ViewController*> TabBarController::viewControllers() const
{
    QList<ViewController*> out;
    for (const auto& c : m_controllers)
        if (c)
            out.push_back(c);
    return out;
}

ViewController* TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_controllers.size() ? m_controllers[m_selected].data() : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_controllers.size() || index == m_selected)
        return;
    ViewController* from = selectedViewController();
    ViewController* to = m_controllers[index];
    const bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    m_selected = index;
    to->loadViewIfNeeded();
    // Both transitions begin before the screens are swapped and end after the layout, so the new
    // screen has its final size when its appearance ends.
    if (visible) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    if (from)
        from->hide();
    to->show();
    layoutChildren();
    if (visible) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
    // The buttons are found in the order rebuildItems made them, which is tab order.
    const auto items = m_bar->findChildren<QAbstractButton*>();
    if (index < items.size())
        items[index]->setChecked(true);
    emit selectedIndexChanged(index);
}

void TabBarController::setTabBarRemoved(bool removed)
{
    m_barRemoved = removed;
    layoutChildren();
}

void TabBarController::setTabBarHiddenByPush(NavigationController* stack, bool hidden)
{
    // The wish is kept per stack, and isTabBarShown reads just the selected one's; a background
    // tab can change its own without moving the bar now.
    m_hiddenByPush[stack] = hidden;
    layoutChildren();
}

bool TabBarController::isTabBarShown() const
{
    const ViewController* selected = selectedViewController();
    return !m_barRemoved && !(selected && m_hiddenByPush.value(selected, false));
}

QList<ViewController*> TabBarController::childViewControllersForAppearance() const
{
    if (ViewController* s = selectedViewController())
        return { s };
    return {};
}

void TabBarController::resizeEvent(QResizeEvent* event)
{
    layoutChildren();
    ViewController::resizeEvent(event);
}

void TabBarController::rebuildItems()
{
    const auto old = m_bar->findChildren<QAbstractButton*>();
    // Deleted at once, not later, because layoutChildren counts the bar's buttons right afterwards
    // and would share the width with the old ones.
    for (QAbstractButton* b : old)
        delete b;
    for (int i = 0; i < m_controllers.size(); ++i) {
        auto* item = new TabItem(m_bar);
        item->setText(tabTitle(m_controllers[i]));
        item->setChecked(i == m_selected);
        connect(item, &QAbstractButton::clicked, this, [this, i] { setSelectedIndex(i); });
        item->show();
    }
}

void TabBarController::layoutChildren()
{
    const bool shown = isTabBarShown();
    m_bar->setVisible(shown);
    const int h = height() - (shown ? kTabBarHeight : 0);
    m_content->setGeometry(0, 0, width(), h);
    for (const auto& c : m_controllers)
        if (c)
            c->setGeometry(0, 0, width(), h);
    m_bar->setGeometry(0, height() - kTabBarHeight, width(), kTabBarHeight);
    const auto items = m_bar->findChildren<QAbstractButton*>();
    const int n = int(items.size());
    for (int i = 0; i < n; ++i)
        items[i]->setGeometry(i * width() / n, 0, width() / n, kTabBarHeight);
    m_bar->raise();
}

} // namespace platform
