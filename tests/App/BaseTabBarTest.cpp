/*
 * Builds the app's main interface, puts it in a test window and checks its parts: the drawer, the
 * four-tab controller inside it, the bar with its cells and buttons, and the unread badges. Input
 * goes in as presses, taps and pans or as the "hidetabbar" and "showtabbar" notifications, and the
 * results are read from widget geometry, visibility, navigation stacks and screenshot pixels. The
 * stored person type and the screen size are shared services, so a test sets them before it builds
 * anything. Slides run in time: a test settles for part of a slide to catch it moving and for
 * longer to see where it ends.
 */
#include "App/MainUI.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Base/QRVBadgeView.h"
#include "Controllers/Base/TabbarButton.h"
#include "Controllers/Clinic/LeftViewController.h"
#include "Controllers/Clinic/ManagerLeftVC.h"
#include "Controllers/Clinic/QRVCloudClinicVc.h"
#include "Controllers/Profile/ProfileViewController.h"
#include "Controllers/Services/ServiceViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/MainScreen.h"
#include "support/Harness.h"
#include "support/RecordingScreen.h"

using harness::RecordingScreen;

namespace {

class BaseTabBarTest : public harness::WindowTest {
protected:
    // Stores the person type before the build and derives it from the same flag, so that the
    // setting and the argument of MainUI::build cannot disagree. The window takes the drawer as
    // its root, and a second call within a test replaces the first interface.
    platform::DrawerController* showMainUI(bool isDoctor)
    {
        platform::Services::defaults().setObject(
            QStringLiteral("personType"), isDoctor ? QStringLiteral("doctor") : QStringLiteral("manager"));
        platform::DrawerController* drawer = MainUI::build(isDoctor);
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        return drawer;
    }
    static BaseTabBarViewController* tabsOf(platform::DrawerController* drawer)
    {
        return qobject_cast<BaseTabBarViewController*>(drawer->centerViewController());
    }
    // The index must be one of the controller's tabs and the tab's stack must not be empty. Null
    // comes back only for a tab that is not a navigation controller.
    static platform::ViewController* rootOfTab(BaseTabBarViewController* tabs, int index)
    {
        auto* nav = qobject_cast<platform::NavigationController*>(tabs->viewControllers().at(index));
        return nav ? nav->viewControllers().first() : nullptr;
    }
};

TEST_F(BaseTabBarTest, DoctorAndManagerMainUIsDifferInTheThirdTabAndTheDrawer)
{
    struct Case {
        bool isDoctor;
        const char* thirdClass;
        const char* thirdIcon;
        const char* drawerClass;
    };
    // Each pass builds a whole interface anew. Index 2 is the third tab, the one whose screen and
    // icon depend on the person: a doctor gets ServiceViewController there, a manager
    // QRVCloudClinicVc.
    for (const Case& c : { Case { true, "ServiceViewController", "ServiceManagement_Gray", "LeftViewController" },
             Case { false, "QRVCloudClinicVc", "ClinicManagement_Gray", "ManagerLeftVC" } }) {
        platform::DrawerController* drawer = showMainUI(c.isDoctor);
        BaseTabBarViewController* tabs = tabsOf(drawer);
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->viewControllers().size(), 4);
        for (platform::ViewController* tab : tabs->viewControllers())
            EXPECT_NE(qobject_cast<BaseNaviViewController*>(tab), nullptr);
        EXPECT_STREQ(rootOfTab(tabs, 2)->metaObject()->className(), c.thirdClass);
        EXPECT_EQ(tabs->btnArray().at(2)->objectName(), QString::fromLatin1(c.thirdIcon));
        EXPECT_FALSE(tabs->btnArray().at(2)->backgroundImage().isNull()) << "the icon exists";
        EXPECT_TRUE(tabs->isTabBarRemoved());

        auto* drawerStack = qobject_cast<platform::NavigationController*>(drawer->leftDrawerViewController());
        // This has to hold before the next check means anything: qobject_cast of a null pointer is
        // null too, so a missing drawer stack would otherwise pass as "not a
        // BaseNaviViewController".
        ASSERT_NE(drawerStack, nullptr);
        EXPECT_EQ(qobject_cast<BaseNaviViewController*>(drawerStack), nullptr) << "a plain navigation controller";
        EXPECT_STREQ(drawerStack->viewControllers().first()->metaObject()->className(), c.drawerClass);
        // 375 is the full width of the test window, so the open drawer leaves nothing of the
        // centre uncovered.
        EXPECT_EQ(drawer->maximumLeftDrawerWidth(), 375);
        EXPECT_EQ(drawer->closeDrawerGestureModeMask(), platform::DrawerController::CloseAll);
    }
}

TEST_F(BaseTabBarTest, NoGestureOpensTheDrawerButItsButtonDoes)
{
    platform::DrawerController* drawer = showMainUI(true);
    // A slow rightward pan from near the left edge: down at x = 5, moves at 20, 50, 80 and so on
    // to 200, then up. The second settles any animation the pan might have started, so a drawer
    // that opened late would be caught as well.
    press({ 5, 300 });
    for (int x = 20; x <= 200; x += 30)
        moveTo({ x, 300 });
    release({ 200, 300 });
    settle(1000);
    EXPECT_FALSE(drawer->isLeftDrawerOpen());

    auto* screen = qobject_cast<BaseViewController*>(rootOfTab(tabsOf(drawer), 1));
    ASSERT_NE(screen, nullptr);
    // Calls the button's action directly on the second tab's root screen. This is the way in that
    // must work although the pan above did not.
    screen->doLeftAc();
    settle(1000);
    EXPECT_TRUE(drawer->isLeftDrawerOpen());
    EXPECT_FALSE(drawer->showsShadow());
    EXPECT_EQ(drawer->visibleLeftDrawerWidth(), 375);
    harness::screenshot(window, "shell_drawer_open");

    // A leftward pan on the drawer closes it.
    press({ 300, 300 });
    // The moves run from 280 down to 100 in steps of 30, a drag of 200 points to the left counted
    // from the press.
    for (int x = 280; x >= 100; x -= 30)
        moveTo({ x, 300 });
    release({ 100, 300 });
    settle(1000);
    EXPECT_FALSE(drawer->isLeftDrawerOpen());
}

TEST_F(BaseTabBarTest, PushingSlidesTheBarOutAndPoppingBackBringsItIn)
{
    BaseTabBarViewController* tabs = tabsOf(showMainUI(true));
    auto* nav = qobject_cast<BaseNaviViewController*>(tabs->selectedViewController());
    QWidget* bar = tabs->bgView();
    // The bar is 49 high and rests on the bottom edge of a window 667 high, so its top is at 618.
    // Out of sight its top is at 667, just below the edge.
    const int restY = 667 - 49;
    EXPECT_EQ(bar->y(), restY);
    // Building the interface may already have posted notifications, so the test compares against a
    // count taken here and not against zero.
    const int hides = platform::Services::notifications().postCount("hidetabbar");

    auto* second = new RecordingScreen;
    nav->pushViewController(second, true);
    EXPECT_EQ(platform::Services::notifications().postCount("hidetabbar"), hides + 1);
    // Partway through the slide the top lies strictly between 618 and 667, and the bar is still
    // visible: it may be hidden only when the slide is over, or it would vanish without moving.
    settle(150);
    EXPECT_GT(bar->y(), restY);
    EXPECT_LT(bar->y(), 667);
    EXPECT_TRUE(bar->isVisible());
    settle(170); // the last frame of the slide
    EXPECT_EQ(bar->y(), 667);
    EXPECT_FALSE(bar->isVisible());

    // The pushed screen's own back button: 12 × 20, the "back" picture, pops with animation.
    QWidget* back = second->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->size(), QSize(12, 20));
    EXPECT_EQ(back->accessibleName(), QStringLiteral("返回"));
    EXPECT_TRUE(back->isVisible());
    // Counted after the push and before the pop, so that the difference below belongs to the pop
    // alone.
    const int shows = platform::Services::notifications().postCount("showtabbar");
    second->setTitle(QStringLiteral("订单详情"));
    settle(1000);
    harness::screenshot(window, "shell_pushed_screen");
    harness::tap(back);
    // Read straight after the tap, with no settling: the stack gives up the screen at once, while
    // the animation is still to run.
    EXPECT_EQ(nav->count(), 1);
    // The pop's own, and the chat tab's as it appears again.
    EXPECT_EQ(platform::Services::notifications().postCount("showtabbar"), shows + 2);
    // Coming back works the other way round from leaving: the bar has to be visible from the start
    // of its slide, since a hidden one would slide in unseen.
    EXPECT_TRUE(bar->isVisible());
    settle(320);
    EXPECT_EQ(bar->y(), restY);
}

// Reverses a slide halfway, once in each direction. The second notification has to win, and the
// end of the interrupted slide must not undo it.
TEST_F(BaseTabBarTest, TheBarFollowsTheLastNotificationEvenMidSlide)
{
    struct Case {
        const char* first;
        const char* second;
        bool shown;
    };
    for (const Case& c : { Case { "hidetabbar", "showtabbar", true }, Case { "showtabbar", "hidetabbar", false } }) {
        SCOPED_TRACE(c.second);
        BaseTabBarViewController* tabs = tabsOf(showMainUI(true));
        QWidget* bar = tabs->bgView();
        const int restY = 667 - 49;
        // Wrapping the name in QByteArray compares the characters; a plain == on two const char
        // pointers would compare addresses.
        if (QByteArray(c.first) == "showtabbar") {
            // Start from the bar out of sight, so that the first notification slides it.
            platform::Services::notifications().post("hidetabbar");
            settle(400);
            ASSERT_TRUE(bar->isHidden());
        }
        platform::Services::notifications().post(c.first);
        settle(150);
        // Without this the test could pass on a slide that had not begun or was already over, and
        // would then say nothing about interrupting one.
        ASSERT_GT(bar->y(), restY) << "caught mid-slide";
        ASSERT_LT(bar->y(), 667) << "caught mid-slide";
        platform::Services::notifications().post(c.second);
        // Waits well past the end of both slides. In the first case, if the hiding slide's finish
        // still ran after "showtabbar", the bar would end up hidden, and only a wait this long
        // shows it.
        settle(1000);
        EXPECT_EQ(bar->isVisible(), c.shown);
        EXPECT_EQ(bar->y(), c.shown ? restY : 667);
    }
}

// The same notification is posted twice, once under the cover and once after its dismissal. The
// second post shows that the bar still listens, so the first was ignored because of the cover and
// not because the observer was gone.
TEST_F(BaseTabBarTest, TheBarIgnoresTheNotificationsWhileCoveredByAPresentedScreen)
{
    BaseTabBarViewController* tabs = tabsOf(showMainUI(true));
    auto* cover = new RecordingScreen;
    tabs->presentViewController(cover, false);
    platform::Services::notifications().post("hidetabbar");
    settle(400);
    // isHidden tells whether the bar itself was hidden, while isVisible also depends on its
    // ancestors, whose state a presented screen may change.
    EXPECT_FALSE(tabs->bgView()->isHidden());
    cover->dismissViewController(false);
    platform::Services::notifications().post("hidetabbar");
    settle(400);
    EXPECT_TRUE(tabs->bgView()->isHidden());
}

TEST_F(BaseTabBarTest, TabSelectionColoursItsCellAndTheSelectedTabIgnoresTaps)
{
    platform::Services::defaults().setObject(QStringLiteral("personType"), QStringLiteral("doctor"));
    // Supplies four bare screens in place of the app's own, so the test depends on the tab
    // controller alone. The flag passed to the factory is not used.
    auto* tabs = new BaseTabBarViewController([](bool) {
        return QList<platform::ViewController*> { new RecordingScreen, new RecordingScreen, new RecordingScreen,
            new RecordingScreen };
    });
    tabs->selectBtnIndex(3);
    EXPECT_EQ(tabs->selectedIndex(), 3);
    EXPECT_TRUE(tabs->btnArray().at(3)->isSelected());
    EXPECT_FALSE(tabs->btnArray().at(0)->isSelected());
    // A cell's tag is 100 plus its index, so the selected index 3 has tag 103. The unselected cell
    // is checked for painting no background at all, not for another colour.
    EXPECT_EQ(tabs->cellWithTag(103)->palette().color(QPalette::Window), BaseTabBarViewController::kSelectedCellColor);
    EXPECT_FALSE(tabs->cellWithTag(100)->autoFillBackground());
    EXPECT_EQ(tabs->chatListButton(), tabs->btnArray().at(0));

    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    auto* nav = qobject_cast<platform::NavigationController*>(tabs->selectedViewController());
    // Gives the selected tab a stack of two, so that a tap which popped to the root would show as
    // a count of 1.
    nav->pushViewController(new RecordingScreen, false);
    harness::tap(tabs->btnArray().at(3));
    EXPECT_EQ(nav->count(), 2) << "tapping the selected tab does not pop its stack";
    harness::tap(tabs->btnArray().at(0));
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST_F(BaseTabBarTest, BadgeTextsAndSizesFollowTheCount)
{
    struct Case {
        qint64 count;
        bool shown;
        QString text;
        int pixelSize; // 0: left as it was
        bool dots;
    };
    // One digit is drawn at 10 pixels and two digits at 9. From 100 on the text is empty and the
    // countOver view shows in its place; zero and negative counts hide the badge but are still
    // kept as its count.
    const Case cases[] = {
        { 0, false, {}, 0, false },
        { -3, false, {}, 0, false },
        { 7, true, "7", 10, false },
        { 42, true, "42", 9, false },
        { 100, true, "", 0, true },
        { 4321, true, "", 0, true },
    };
    // The host is never shown, so isVisible would be false for every badge. isVisibleTo asks
    // whether a badge would show if its host did. As their parent, the host also deletes the
    // badges.
    QWidget host;
    for (const Case& c : cases) {
        QRVBadgeView* badge = QRVBadgeView::badgeViewWithUnreadCount(c.count, QPoint(45, 5), &host);
        EXPECT_EQ(badge->isVisibleTo(&host), c.shown) << c.count;
        EXPECT_EQ(badge->unreadCount(), c.count);
        EXPECT_EQ(badge->geometry(), QRect(45, 5, 16, 16));
        if (!c.shown)
            continue;
        EXPECT_EQ(badge->text(), c.text) << c.count;
        // A fresh badge has an 11 pixel font. A count of 100 sets no size, so a new badge still
        // has 11, while the one below that goes from 42 to 150 keeps its 9.
        EXPECT_EQ(badge->font().pixelSize(), c.pixelSize ? c.pixelSize : 11) << c.count;
        EXPECT_EQ(badge->countOver()->isVisibleTo(badge), c.dots) << c.count;
    }

    QRVBadgeView* badge = QRVBadgeView::badgeViewWithUnreadCount(42, QPoint(0, 0), &host);
    badge->setUnreadCount(150);
    EXPECT_EQ(badge->font().pixelSize(), 9) << "the font stays as it was from 100 on";
    // Coming down from 150 has to undo the over-100 look: the text returns, the size is set again
    // and the countOver view is hidden.
    badge->setUnreadCount(5);
    EXPECT_EQ(badge->text(), QStringLiteral("5"));
    EXPECT_EQ(badge->font().pixelSize(), 10);
    EXPECT_FALSE(badge->countOver()->isVisibleTo(badge));

    TabbarButton button(QRect(0, 0, 60, 48));
    EXPECT_EQ(button.badgeView()->pos(), QPoint(45, 5));
    EXPECT_FALSE(button.badgeView()->isVisibleTo(&button));
    // The button refuses the highlighted state, so the setter must leave it as it was.
    button.setHighlighted(true);
    EXPECT_FALSE(button.isHighlighted());
}

TEST_F(BaseTabBarTest, OnA320PointScreenTheBarAndTheDrawerTakeTheScreensWidth)
{
    // Installed before the build, because the layout takes its widths from the screen service. The
    // first size is in points and the second in pixels, here two to a point.
    platform::Services::install<platform::MainScreen>(
        std::make_shared<platform::MainScreen>(QSize(320, 568), QSize(640, 1136)));
    platform::Services::defaults().setObject(QStringLiteral("personType"), QStringLiteral("doctor"));
    // This drawer is never handed to the window, so the test owns it and must delete it.
    const std::unique_ptr<platform::DrawerController> drawer(MainUI::build(true));
    EXPECT_EQ(drawer->width(), 320);
    EXPECT_EQ(drawer->maximumLeftDrawerWidth(), 320);
    BaseTabBarViewController* tabs = tabsOf(drawer.get());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->bgView()->geometry(), QRect(0, 568 - 49, 320, 49));
    for (int i = 0; i < BaseTabBarViewController::kTabCount; ++i) {
        SCOPED_TRACE(i);
        QWidget* cell = tabs->cellWithTag(BaseTabBarViewController::kCellTagBase + i);
        ASSERT_NE(cell, nullptr);
        // Four cells share the 320 points, 80 each, and start at 0, 80, 160 and 240.
        EXPECT_EQ(cell->x(), i * 80);
        EXPECT_EQ(cell->width(), 80);
        TabbarButton* button = tabs->btnArray().at(i);
        EXPECT_EQ(button->parentWidget(), cell);
        EXPECT_EQ(button->x(), 10);
        EXPECT_EQ(button->badgeView()->x(), 45);
    }
}

TEST_F(BaseTabBarTest, TheDoctorMainUILooksLikeThePhoneApp)
{
    BaseTabBarViewController* tabs = tabsOf(showMainUI(true));
    tabs->chatListButton()->badgeView()->setUnreadCount(7);
    settle(500);
    // The picture is saved first and then read back from its path, so the pixels checked are those
    // a person would see in the file.
    const QString path = harness::screenshot(window, "shell_doctor_main");
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(375, 667));
    EXPECT_EQ(shot.pixelColor(300, 40), QColor(34, 173, 56)) << "the green bar";
    // Inside the bar, since 640 lies between 618 and 667, and inside the first cell, which reaches
    // to about x = 93. The point after it lies in the last cell, which is not selected and so
    // shows the bar's own white.
    EXPECT_EQ(shot.pixelColor(5, 640), BaseTabBarViewController::kSelectedCellColor) << "the first tab's cell";
    EXPECT_EQ(shot.pixelColor(370, 660), QColor(Qt::white)) << "the white bar";

    platform::Services::defaults().setObject(QStringLiteral("personType"), QStringLiteral("manager"));
    window->setRootViewController(MainUI::build(false, true));
    settle(500);
    // The manager's interface is only recorded as a picture; no pixel of it is checked.
    harness::screenshot(window, "shell_manager_main_profile");
}

} // namespace
