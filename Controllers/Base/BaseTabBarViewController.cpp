/*
 * Builds the four-tab root screen and keeps the selected button, the coloured cell behind it and
 * the platform controller's index in step. The constructor loads the view at once, and viewDidLoad
 * makes the tabs first, then the bar with its cells and buttons. Taps and selectBtnIndex both end
 * in selectedTab. Between appearing and disappearing the controller listens for the hide and show
 * notifications, which change m_barOffset through slideBar. placeBar turns that offset and the
 * current size into the bar's position.
 */
#include "Controllers/Base/BaseTabBarViewController.h"

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Base/TabbarButton.h"
#include "Models/Base/CurrentRole.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

#include <QPainter>
#include <cmath>

const QColor BaseTabBarViewController::kSelectedCellColor(89, 202, 114);
const QColor BaseTabBarViewController::kHairlineColor(210, 210, 210);

namespace {

struct TabIcons {
    const char* normal;
    const char* selected;
};

// The bar: white, with the hairline along its top.
class TabBarBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Palette::kWhite);
        p.fillRect(QRect(0, 0, width(), 1), BaseTabBarViewController::kHairlineColor);
    }
};

void setCellColor(QWidget* cell, const QColor& color)
{
    QPalette pal = cell->palette();
    pal.setColor(QPalette::Window, color);
    cell->setPalette(pal);
    // A fully transparent colour turns the filling off, so the white of the bar shows through an
    // unselected cell.
    cell->setAutoFillBackground(color.alpha() > 0);
    cell->update();
}

} // namespace

BaseTabBarViewController::BaseTabBarViewController(TabRoots makeRoots, QWidget* parent)
    : platform::TabBarController(parent)
    , m_makeRoots(std::move(makeRoots))
{
    // The size has to be set before the view loads, because viewDidLoad divides width() among the
    // cells. Later resizes go through placeBar, which places the bar only.
    resize(platform::MainScreen::main().bounds());
    // Its tabs and bar exist from creation on, so that a tab can be chosen before it shows.
    loadViewIfNeeded();
}

BaseTabBarViewController::~BaseTabBarViewController()
{
    // The removal is skipped when no notification centre is registered, so the destructor can also
    // run without one.
    if (platform::Services::has<platform::NotificationCenter>())
        platform::Services::notifications().removeObserver(this);
}

void BaseTabBarViewController::viewDidLoad()
{
    platform::TabBarController::viewDidLoad();
    // Read once: the root screens, the third icon and the third name all follow this value, and a
    // later change of role leaves this bar as it is.
    const bool isDoctor = CurrentRole::isDoctor();

    // Calling an empty std::function throws, so a missing maker gives an empty list instead.
    const QList<platform::ViewController*> roots
        = m_makeRoots ? m_makeRoots(isDoctor) : QList<platform::ViewController*> {};
    QList<platform::ViewController*> tabs;
    for (platform::ViewController* root : roots)
        tabs.push_back(new BaseNaviViewController(root));
    setViewControllers(tabs);
    setTabBarRemoved(true);

    const TabIcons icons[kTabCount] = {
        { "chat_gray", "chat_White" },
        { "Order_Gray", "Order_White" },
        isDoctor ? TabIcons { "ServiceManagement_Gray", "ServiceManagement_White" }
                 : TabIcons { "ClinicManagement_Gray", "ClinicManagement_White" },
        { "Accounts_Gray", "Accounts_White" },
    };

    m_bgView = new TabBarBackground(this);
    m_bgView->setObjectName(QStringLiteral("tabBarBgView"));
    const int w = width();
    for (int i = 0; i < kTabCount; ++i) {
        // Both edges come from the same rounding, so neighbouring cells meet without gap or
        // overlap. A width of 375 gives the edges 0, 94, 188, 281 and 375.
        const int x0 = int(std::lround(i * w / double(kTabCount)));
        const int x1 = int(std::lround((i + 1) * w / double(kTabCount)));
        auto* cell = new QWidget(m_bgView);
        // Starts one pixel down, so that the cell's colour does not cover the hairline.
        cell->setGeometry(x0, 1, x1 - x0, kBarHeight - 1);
        cell->setProperty("tag", kCellTagBase + i);
        m_cells.push_back(cell);
        // Relative to the cell, not the bar: at a width of 375, (93.75 - 60) / 2 rounds to 17.
        const int bx = int(std::lround((w / double(kTabCount) - kButtonWidth) / 2));
        auto* button = new TabbarButton(QRect(bx, 0, kButtonWidth, kBarHeight - 1), cell);
        button->setTag(kButtonTagBase + i);
        const QPixmap normal = platform::imageNamed(QString::fromLatin1(icons[i].normal));
        button->setBackgroundImage(normal, platform::Button::State::Normal);
        button->setBackgroundImage(normal, platform::Button::State::Highlighted);
        button->setBackgroundImage(
            platform::imageNamed(QString::fromLatin1(icons[i].selected)), platform::Button::State::Selected);
        button->setObjectName(QString::fromLatin1(icons[i].normal));
        connect(button, &QAbstractButton::clicked, this, [this, button] { selectedTab(button); });
        m_btnArray.push_back(button);
    }
    static const char* const kNames[kTabCount] = { "消息", "订单", nullptr, "我的" };
    for (int i = 0; i < kTabCount; ++i) {
        // The null entry is the third tab, whose name depends on the role just as its icon does.
        const QString name = kNames[i] ? QString::fromUtf8(kNames[i])
                                       : (isDoctor ? QStringLiteral("服务管理") : QStringLiteral("诊所管理"));
        m_btnArray[i]->setAccessibleName(name);
    }
    // The first selection is set by hand, without setSelectedIndex. From then on selectedTab
    // ignores a tap on this button until another one is selected.
    m_selectedBtn = m_btnArray.first();
    m_selectedBtn->setSelected(true);
    m_chatListButton = m_selectedBtn;
    setCellColor(m_cells.first(), kSelectedCellColor);
    placeBar();
}

void BaseTabBarViewController::placeBar()
{
    // Null until viewDidLoad has made the bar; a resize before that has nothing to place.
    if (!m_bgView)
        return;
    // At a height of 667 the bar's top is at 618 with offset 0, and at 667, just out of sight,
    // with offset 49.
    m_bgView->setGeometry(0, height() - kBarHeight + int(std::lround(m_barOffset)), width(), kBarHeight);
    m_bgView->raise();
}

void BaseTabBarViewController::resizeEvent(QResizeEvent* event)
{
    platform::TabBarController::resizeEvent(event);
    placeBar();
}

QWidget* BaseTabBarViewController::cellWithTag(int tag) const
{
    // The tags start at 100, so 102 finds the third cell and 104 finds none and gives null.
    for (QWidget* cell : m_cells)
        if (cell->property("tag").toInt() == tag)
            return cell;
    return nullptr;
}

void BaseTabBarViewController::selectBtnIndex(int index)
{
    // An index outside the bar is ignored and the selection stays.
    if (index < 0 || index >= m_btnArray.size())
        return;
    selectedTab(m_btnArray[index]);
}

void BaseTabBarViewController::selectedTab(TabbarButton* button)
{
    // Choosing the current tab again does nothing, so the platform controller is not told a second
    // time.
    if (!button || button == m_selectedBtn)
        return;
    if (m_selectedBtn)
        m_selectedBtn->setSelected(false);
    button->setSelected(true);
    m_selectedBtn = button;
    // The tags link button, tab and cell: button 202 gives index 2, which selects tab 2 and
    // colours the cell tagged 102.
    const int index = button->tag() - kButtonTagBase;
    setSelectedIndex(index);
    for (QWidget* cell : m_cells)
        setCellColor(
            cell, cell->property("tag").toInt() == kCellTagBase + index ? kSelectedCellColor : Qt::transparent);
}

void BaseTabBarViewController::viewWillAppear(bool animated)
{
    platform::TabBarController::viewWillAppear(animated);
    auto& center = platform::Services::notifications();
    // Clears earlier registrations first, so that appearing twice without disappearing in between
    // does not leave two handlers for one notification.
    center.removeObserver(this);
    center.addObserver(kHideTabbar, this, [this](const platform::Notification&) { hideBgView(); });
    center.addObserver(kShowTabbar, this, [this](const platform::Notification&) { showBgView(); });
}

void BaseTabBarViewController::viewDidDisappear(bool animated)
{
    platform::TabBarController::viewDidDisappear(animated);
    platform::Services::notifications().removeObserver(this);
}

void BaseTabBarViewController::hideBgView()
{
    slideBar(kBarHeight, true);
}

void BaseTabBarViewController::showBgView()
{
    // A finished hide has hidden the widget, so it must be visible again before it slides up.
    m_bgView->show();
    m_bgView->update();
    slideBar(0, false);
}

// A new slide takes over from where a running one stands; the running one's end (hiding the bar) is
// dropped, so the bar follows the last of "hidetabbar" and "showtabbar".
void BaseTabBarViewController::slideBar(double toOffset, bool hideWhenDone)
{
    if (m_slide)
        platform::Animation::stop(m_slide);
    // The start is captured by value because the step function overwrites m_barOffset. A show that
    // begins with the bar 20 down passes 10 at t = 0.5 and ends at 0.
    const double from = m_barOffset;
    m_slide = platform::Animation::run(
        this, kSlideMs,
        [this, from, toOffset](double t) {
            m_barOffset = from + (toOffset - from) * t;
            placeBar();
        },
        [this, hideWhenDone] {
            // Marks that no slide is running, so the next slideBar does not try to stop one that
            // has ended.
            m_slide = 0;
            if (hideWhenDone)
                m_bgView->hide();
        });
}
