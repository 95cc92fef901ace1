/*
 * Runs screens through the window's containers (stack, modal, tabs and drawer) and checks the
 * order of their life-cycle calls along with positions and deletion. The screens write into one
 * log owned by the fixture, which the tests empty with takeLog() between steps, so a comparison
 * covers the calls of one step. In an animated change the "will" calls come at the start and the
 * "did" calls after its end, which is why settle() stands between two comparisons. Screens are
 * created with new and handed over to the containers.
 */
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/PanGestureRecognizer.h"
#include "Platform/ui/TabBarController.h"
#include "support/Harness.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using platform::AppWindow;
using platform::DrawerController;
using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;

namespace {

// Writes every life-cycle call into a shared log as "name.call".
class LoggingScreen : public ViewController {
public:
    // The name doubles as the title, which the tests later find on the back button, the title
    // label and the tab. The log is not owned and must outlive the screen.
    LoggingScreen(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log)
    {
        setTitle(m_name);
    }

protected:
    void viewDidLoad() override { note("didLoad"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    // The loading of screen A, for example, is written as "A.didLoad".
    void note(const char* what) { *m_log << m_name + u'.' + QString::fromLatin1(what); }
    QString m_name;
    QStringList* m_log;
};

class ContainersTest : public harness::WindowTest {
protected:
    LoggingScreen* screen(const QString& name) { return new LoggingScreen(name, &log); }
    NavigationController* showStack(ViewController* root)
    {
        auto* nav = new NavigationController(root);
        show(nav);
        return nav;
    }
    // Returns the entries and leaves the log empty, so the next call sees just what came later.
    QStringList takeLog() { return std::exchange(log, {}); }

    QStringList log;
};

TEST_F(ContainersTest, ScreensAppearOnlyWithTheWindowAndInTheLifeCycleOrder)
{
    LoggingScreen* a = screen("A");
    auto* nav = new NavigationController(a);
    window->setRootViewController(nav);
    // Setting the root alone must not even load the screen; the calls come once the window is
    // shown.
    EXPECT_TRUE(takeLog().isEmpty()) << "nothing before the window is up";
    window->makeKeyAndVisible();
    EXPECT_EQ(takeLog(), QStringList({ "A.didLoad", "A.willAppear", "A.didAppear" }));

    LoggingScreen* b = screen("B");
    nav->pushViewController(b, true);
    // B loads before A is told that it goes. Both "did" calls are missing here, as the slide has
    // just begun.
    EXPECT_EQ(takeLog(), QStringList({ "B.didLoad", "A.willDisappear", "B.willAppear" }));
    settle(150);
    // Partway through the slide B stands between the right edge, 375, and its final place at 0.
    EXPECT_GT(b->x(), 0);
    EXPECT_LT(b->x(), 375);
    EXPECT_TRUE(takeLog().isEmpty());
    settle(170);
    // After 150 + 170 = 320 ms the slide is over, and the screen that leaves reports before the
    // one that arrives.
    EXPECT_EQ(takeLog(), QStringList({ "A.didDisappear", "B.didAppear" }));
    EXPECT_EQ(b->x(), 0);
    EXPECT_FALSE(a->isVisible());

    // The popped screen is returned at once, while it is still sliding away.
    EXPECT_EQ(nav->popViewController(true), b);
    EXPECT_EQ(takeLog(), QStringList({ "B.willDisappear", "A.willAppear" }));
    settle(320);
    EXPECT_EQ(takeLog(), QStringList({ "B.didDisappear", "A.didAppear" }));
    EXPECT_EQ(nav->count(), 1);
    EXPECT_EQ(nav->popViewController(true), nullptr) << "the root stays";
}

TEST_F(ContainersTest, DroppedScreensAreDeletedUnlessRetained)
{
    NavigationController* nav = showStack(screen("R"));
    // QPointers turn null on deletion, so they show which screens are gone without touching freed
    // memory.
    QPointer<ViewController> b = screen("B");
    QPointer<ViewController> c = screen("C");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    // Keeps C alive past its pop; B has no such hold and serves as the comparison.
    auto hold = std::make_unique<platform::Retained<ViewController>>(c.data());

    EXPECT_EQ(nav->popToRootViewController(false).size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    // The stack has let go of C, which has neither a parent nor a navigation controller any more
    // and lives on because of the hold.
    ASSERT_FALSE(c.isNull());
    EXPECT_TRUE(c->isDiscarded());
    EXPECT_EQ(c->parentWidget(), nullptr);
    EXPECT_EQ(c->navigationController(), nullptr);

    // Releasing the hold on a discarded screen schedules its deletion, which the next line carries
    // out.
    hold.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.isNull());
}

TEST_F(ContainersTest, AModalSlidesUpOverTheWholeWindowAndGoesFromInside)
{
    LoggingScreen* root = screen("R");
    NavigationController* nav = showStack(root);
    LoggingScreen* inner = screen("M");
    QPointer<NavigationController> modal = new NavigationController(inner);
    // Throws away the entries from showing the root, so that the next comparison starts with the
    // modal.
    takeLog();

    nav->presentViewController(modal, true);
    EXPECT_EQ(takeLog(), QStringList({ "R.willDisappear", "M.didLoad", "M.willAppear" }));
    // The modal is a child of the window, not of nav, so it can cover the full 375 by 667, bars
    // included.
    EXPECT_EQ(modal->parentWidget(), window.data());
    settle(150);
    EXPECT_GT(modal->y(), 0);
    EXPECT_LT(modal->y(), 667);
    settle(170);
    EXPECT_EQ(modal->geometry(), QRect(0, 0, 375, 667));
    EXPECT_EQ(takeLog(), QStringList({ "R.didDisappear", "M.didAppear" }));
    EXPECT_EQ(nav->presentedViewController(), modal.data());
    // The screen inside the modal finds the presenter through its own stack: nav presented that
    // stack, not this screen.
    EXPECT_EQ(inner->presentingViewController(), nav);
    EXPECT_FALSE(window->statusBar()->isHidden());

    bool done = false;
    // Called on the inner screen, yet the whole modal goes, its navigation controller included.
    inner->dismissViewController(true, [&] { done = true; });
    EXPECT_EQ(takeLog(), QStringList({ "M.willDisappear", "R.willAppear" }));
    settle(320);
    EXPECT_TRUE(done);
    EXPECT_EQ(takeLog(), QStringList({ "M.didDisappear", "R.didAppear" }));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(modal.isNull());
}

TEST_F(ContainersTest, TabsSwitchTheAppearanceOfTheirScreensAndPushedScreensHideTheBar)
{
    auto* tabs = new TabBarController;
    LoggingScreen* first = screen("T0");
    auto* firstStack = new NavigationController(first);
    tabs->setViewControllers({ firstStack, new NavigationController(screen("T1")) });
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // T1 is in the second tab but has no entry: it loads when its tab is first chosen.
    EXPECT_EQ(takeLog(), QStringList({ "T0.didLoad", "T0.willAppear", "T0.didAppear" }));
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    const auto items = tabs->tabBar()->findChildren<QAbstractButton*>();
    ASSERT_EQ(items.size(), 2);
    // Makes sure that the second item really belongs to the second tab before it is tapped.
    EXPECT_EQ(items[1]->text(), QStringLiteral("T1"));

    harness::tap(items[1]);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // A tab switch has no slide, so the five calls come within the tap, with both "will" calls
    // ahead of the "did" calls.
    EXPECT_EQ(takeLog(),
        QStringList({ "T0.willDisappear", "T1.didLoad", "T1.willAppear", "T0.didDisappear", "T1.didAppear" }));
    tabs->setSelectedIndex(0);
    takeLog();

    LoggingScreen* pushed = screen("P");
    // Set before the push, because the bar is expected to be gone right after it.
    pushed->setHidesBottomBarWhenPushed(true);
    firstStack->pushViewController(pushed, false);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(firstStack->height(), 667);
    firstStack->popViewController(false);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    // With the bar back, the stack gives up 49 pixels of its height: 667 - 49 = 618.
    EXPECT_EQ(firstStack->height(), 667 - 49);

    // Here the bar goes while the root screen is on top, which did not ask for it to be hidden.
    tabs->setTabBarRemoved(true);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(firstStack->height(), 667);
}

TEST_F(ContainersTest, TheBarShowsTheTopItemAndABackButtonOnlyWhenNothingReplacesIt)
{
    NavigationController* nav = showStack(screen("首页"));
    platform::NavigationBar* bar = nav->navigationBar();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 375, 64));
    EXPECT_EQ(bar->defaultTitleView()->text(), QStringLiteral("首页"));
    EXPECT_FALSE(bar->backButtonView()->isVisible());

    LoggingScreen* second = screen("详情");
    nav->pushViewController(second, false);
    EXPECT_TRUE(bar->backButtonView()->isVisible());
    // The back button carries the title of the screen beneath, not of the one shown.
    EXPECT_EQ(bar->backButtonView()->text(), QStringLiteral("首页"));
    EXPECT_EQ(bar->defaultTitleView()->text(), QStringLiteral("详情"));

    second->navigationItem()->setHidesBackButton(true);
    EXPECT_FALSE(bar->backButtonView()->isVisible());
    second->navigationItem()->setHidesBackButton(false);
    auto* left = new QLabel(QStringLiteral("左"));
    left->resize(30, 30);
    second->navigationItem()->setLeftBarButtonItem(left);
    EXPECT_FALSE(bar->backButtonView()->isVisible());
    EXPECT_EQ(left->parentWidget(), bar);
    // 30 high at y 27, the item has its middle at 42, below the middle of the 64 high bar.
    EXPECT_EQ(left->geometry(), QRect(16, 27, 30, 30));

    // A title label narrower than its text is widened to it, and stays centred.
    auto* title = new QLabel(QStringLiteral("很长的一个标题"));
    title->resize(40, 40);
    second->navigationItem()->setTitleView(title);
    EXPECT_GE(title->width(), title->sizeHint().width());
    // 187 is the middle of the 375 wide bar, rounded down; the tolerance takes up the rounding of
    // the label's own width.
    EXPECT_NEAR(title->geometry().center().x(), 187, 1);
    EXPECT_FALSE(bar->defaultTitleView()->isVisible());

    QPointer<QLabel> titleGuard(title);
    // The left item has to go first, since it replaces the back button that is tapped next.
    second->navigationItem()->setLeftBarButtonItem(nullptr);
    harness::tap(bar->backButtonView());
    settle(400);
    EXPECT_EQ(nav->count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(titleGuard.isNull()) << "the item's widgets went with the popped screen";
}

TEST_F(ContainersTest, TheEdgeSwipePopsUnlessItIsSwitchedOff)
{
    NavigationController* nav = showStack(screen("R"));
    // Presses 5 pixels from the left edge, moves in steps of 60 from 40 to 280 and releases there,
    // well past the middle of 375; settle() then lets the slide end.
    auto swipe = [&](QWidget* target) {
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 300));
        for (int x = 40; x <= 280; x += 60)
            QTest::mouseMove(target, QPoint(x, 300));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(280, 300));
        settle(400);
    };
    LoggingScreen* b = screen("B");
    nav->pushViewController(b, false);
    swipe(b);
    EXPECT_EQ(nav->count(), 1);

    LoggingScreen* c = screen("C");
    nav->pushViewController(c, false);
    nav->interactivePopGestureRecognizer()->setEnabled(false);
    // The same swipe with the recognizer disabled: C must stay on the stack and must not be left
    // shifted.
    swipe(c);
    EXPECT_EQ(nav->count(), 2);
    EXPECT_EQ(c->x(), 0);
}

TEST_F(ContainersTest, TheDrawerOpensByHandOrGestureAndClosesByTheMasksGestures)
{
    LoggingScreen* centre = screen("C");
    LoggingScreen* left = screen("L");
    auto* drawer = new DrawerController(centre, left);
    window->setRootViewController(drawer);
    window->makeKeyAndVisible();
    takeLog();
    EXPECT_EQ(drawer->animationDurationMs(375), 446);

    drawer->toggleLeftDrawer(true);
    // The centre logs nothing: it moves aside but does not disappear.
    EXPECT_EQ(takeLog(), QStringList({ "L.didLoad", "L.willAppear" }));
    settle(400);
    // The centre screen sits in a parent widget of its own, and it is that parent that moves.
    EXPECT_EQ(centre->parentWidget()->x(), drawer->maximumLeftDrawerWidth());
    EXPECT_TRUE(drawer->isLeftDrawerOpen());
    EXPECT_EQ(takeLog(), QStringList({ "L.didAppear" }));

    // No closing gesture set: a tap on the centre does nothing.
    const QPoint onCentre(drawer->maximumLeftDrawerWidth() + 40, 300);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onCentre);
    settle(600);
    EXPECT_TRUE(drawer->isLeftDrawerOpen());

    drawer->setCloseDrawerGestureModeMask(DrawerController::CloseTapCenterView);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onCentre);
    EXPECT_EQ(takeLog(), QStringList({ "L.willDisappear" }));
    settle(600);
    EXPECT_FALSE(drawer->isLeftDrawerOpen());
    EXPECT_EQ(takeLog(), QStringList({ "L.didDisappear" }));
    EXPECT_EQ(centre->parentWidget()->x(), 0);

    // Opening by a pan on the centre only where the mask allows it.
    auto pan = [&] {
        // The deepest widget under the point gets the events directly. mapFrom() is worked out
        // anew at each step, so the pointer follows a straight line in the window even if the
        // target slides along with it.
        QWidget* target = window->childAt(QPoint(100, 300));
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window.data(), QPoint(100, 300)));
        for (int x = 130; x <= 250; x += 30)
            QTest::mouseMove(target, target->mapFrom(window.data(), QPoint(x, 300)));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window.data(), QPoint(250, 300)));
        settle(600);
    };
    // The drag covers 150 pixels, from 100 to 250, and must do nothing yet because no opening
    // gesture has been set.
    pan();
    EXPECT_FALSE(drawer->isLeftDrawerOpen());
    drawer->setOpenDrawerGestureModeMask(DrawerController::OpenPanningCenterView);
    pan();
    EXPECT_TRUE(drawer->isLeftDrawerOpen());
}

TEST_F(ContainersTest, ANewRootReplacesTheOldOneWithItsLifeCycle)
{
    // This test makes no setWindow() call; the fixture's window must already be the one that
    // overlays use.
    EXPECT_EQ(platform::OverlayHost::window(), window.data());
    QPointer<LoggingScreen> first = screen("A");
    window->setRootViewController(first);
    window->makeKeyAndVisible();
    takeLog();
    window->setRootViewController(screen("B"));
    // Replacing the root runs without a slide, so the calls of both screens are in the log at
    // once; the new screen loads before the old one is told to go.
    EXPECT_EQ(
        takeLog(), QStringList({ "B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear" }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No line here deletes A: the window disposes of the root it replaced.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(window->rootViewController()->geometry(), QRect(0, 0, 375, 667));
}

} // namespace
