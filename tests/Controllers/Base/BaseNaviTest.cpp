/*
 * Checks the app's navigation stack with simulated touches: its bar style, its push and pop rules,
 * the screenshots it keeps of covered screens, and the drag that takes the top screen back. The
 * pan tests build the stack with panReady, send a press, moves and a release, and then let time
 * run, because the end of a pan is animated. PanScreen notes the delegate calls in the fixture's
 * `told` list, which the tests compare.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BasePanGestureRecognizer.h"
#include "Platform/ui/NavigationBar.h"
#include "support/Harness.h"
#include "support/RecordingScreen.h"

#include <QLabel>
#include <QPointer>

using harness::RecordingScreen;

namespace {

// A screen that can refuse the pan-back and notes what it is told in a list the test owns, which
// outlives the screen when the pan-back pops and deletes it.
class PanScreen : public RecordingScreen, public BaseNaviPanBackDelegate {
public:
    explicit PanScreen(QStringList& told)
        : m_told(told)
    {
    }
    // Tests change this while the screen is up; at false the pan does not begin and none of the
    // calls below is made.
    bool allow = true;
    bool enablePanBack(BaseNaviViewController*) override { return allow; }
    void startPanBack(BaseNaviViewController*) override { m_told << "start"; }
    void finshPanBack(BaseNaviViewController*) override { m_told << "finish"; }
    void resetPanBack(BaseNaviViewController*) override { m_told << "reset"; }

private:
    QStringList& m_told;
};

class BaseNaviTest : public harness::WindowTest {
protected:
    // Root R with one screen pushed on it, its screenshot taken, and the pan-back attached.
    PanScreen* panReady()
    {
        nav = showInNavigation(new RecordingScreen);
        auto* top = new PanScreen(told);
        nav->pushViewController(top, false);
        settle(200);
        // Until this call the pan has no view, as the first test shows, so it is attached by hand.
        nav->pan()->attach(nav);
        return top;
    }
    // A drag from `from` by the given steps, released at the end.
    void drag(QPoint from, const QList<QPoint>& steps)
    {
        press(from);
        QPoint at = from;
        for (const QPoint& s : steps) {
            // Steps are offsets and add up: from x 50, the steps 60, 60 and -20 take the finger to
            // 110, 170 and 150.
            at += s;
            moveTo(at);
        }
        release(at);
    }

    BaseNaviViewController* nav = nullptr;
    QStringList told;
};

TEST_F(BaseNaviTest, TheBarIsGreenWithWhiteBoldTitlesAndThePlatformSwipeIsOff)
{
    nav = showInNavigation(new RecordingScreen);
    const auto style = platform::NavigationBar::appearance();
    EXPECT_EQ(style.barTint, QColor(34, 173, 56));
    EXPECT_EQ(style.titleColor, QColor(Qt::white));
    EXPECT_TRUE(style.titleFont.bold());
    EXPECT_EQ(style.titleFont.pixelSize(), 20);
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
    EXPECT_EQ(nav->pan()->view(), nullptr) << "made ready, attached to nothing";
}

TEST_F(BaseNaviTest, PushingTheVisibleScreenDoesNothingAndOnlyPushedScreensGetABackButton)
{
    auto* root = new RecordingScreen;
    nav = showInNavigation(root);
    EXPECT_EQ(root->navigationItem()->leftBarButtonItem(), nullptr);
    // The root is already on top, so pushing it again must leave the count at 1.
    nav->pushViewController(root, true);
    EXPECT_EQ(nav->count(), 1);
    auto* a = new RecordingScreen;
    nav->pushViewController(a, false);
    ASSERT_NE(a->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_EQ(a->navigationItem()->leftBarButtonItem()->size(), QSize(12, 20));
    EXPECT_FALSE(nav->navigationBar()->backButtonView()->isVisible()) << "the platform's back button stays away";
}

TEST_F(BaseNaviTest, TheShotStackKeepsOneEntryPerScreenBelowTheTop)
{
    auto* root = new RecordingScreen;
    nav = showInNavigation(root);
    auto* a = new RecordingScreen;
    for (platform::ViewController* c :
        { static_cast<platform::ViewController*>(a), static_cast<platform::ViewController*>(new RecordingScreen),
            static_cast<platform::ViewController*>(new RecordingScreen) }) {
        nav->pushViewController(c, true);
        EXPECT_TRUE(nav->animatedFlag());
        settle(400);
    }
    // The root and three pushed screens make four, and the three below the top have an entry each.
    // Going back to `a` leaves only the root covered, so one entry remains.
    ASSERT_EQ(nav->shotStack().size(), 3);
    const QVariantMap first = nav->shotStack().first();
    EXPECT_FALSE(first.value("contentImageKey").value<QPixmap>().isNull());
    EXPECT_FALSE(first.value("barImageKey").value<QPixmap>().isNull());
    EXPECT_EQ(first.value("contentFrameKey").toRect(), root->geometry());
    settle(800);
    EXPECT_FALSE(nav->animatedFlag());

    nav->popToViewController(a, true);
    EXPECT_EQ(nav->shotStack().size(), 1);
    EXPECT_FALSE(nav->animatedFlag()) << "pop-to does not set the flag";
    settle(400);
    nav->popToRootViewController(false);
    EXPECT_TRUE(nav->shotStack().isEmpty());
    EXPECT_EQ(nav->count(), 1);
}

TEST_F(BaseNaviTest, ThePanBackBeginsOnlyFromTheLeftPartAndAtAFlatAngle)
{
    struct Case {
        const char* name;
        QPoint from;
        QPoint step;
        bool begins;
    };
    // The angle decides between the two slanted cases: 40 right and 30 down is about 37 degrees
    // and refused, 40 right and 20 down is about 27 and accepted.
    const Case cases[] = {
        { "starts at x 250", { 250, 300 }, { 60, 0 }, false },
        { "starts at y 5", { 100, 5 }, { 60, 0 }, false },
        { "40 right, 30 down", { 100, 300 }, { 40, 30 }, false },
        { "40 right, 20 down", { 100, 300 }, { 40, 20 }, true },
        { "leftwards", { 100, 300 }, { -40, 0 }, false },
    };
    panReady();
    for (const Case& c : cases) {
        told.clear();
        press(c.from);
        moveTo(c.from + c.step);
        EXPECT_EQ(told.contains("start"), c.begins) << c.name;
        // A last move to the left makes a begun pan go back instead of popping, so the count stays
        // 2 and the next case finds the same stack.
        moveTo(c.from + c.step + QPoint(-5, 0));
        release(c.from + c.step + QPoint(-5, 0));
        settle(400);
        EXPECT_EQ(nav->count(), 2) << c.name;
    }
}

TEST_F(BaseNaviTest, ReleasingMovingLeftPutsTheScreenBackAndReleasingRightPopsIt)
{
    PanScreen* top = panReady();
    // The finger is let go 100 to the right of its start, yet the screen goes back, because the
    // last move was to the left.
    drag({ 50, 300 }, { { 60, 0 }, { 60, 0 }, { -20, 0 } });
    EXPECT_EQ(told, QStringList({ "start" }));
    settle(320); // the 0.3-second animation, to its last frame
    // The reset is told only when the animation has ended; at the release there was just the
    // start.
    EXPECT_EQ(told, QStringList({ "start", "reset" }));
    EXPECT_EQ(nav->count(), 2);
    EXPECT_EQ(top->x(), 0);
    EXPECT_FALSE(nav->previousMirrorView()->isVisible());

    // Turns null when the pop deletes the screen; `top` itself must not be used after that.
    const QPointer<PanScreen> popped(top);
    // A last step of 0 is not a move to the left, so this drag pops.
    drag({ 50, 300 }, { { 60, 0 }, { 60, 0 }, { 0, 0 } });
    settle(150);
    EXPECT_GT(top->x(), 0) << "sliding out";
    settle(170);
    EXPECT_EQ(told, QStringList({ "start", "reset", "start", "finish" }));
    EXPECT_EQ(nav->count(), 1);
    EXPECT_TRUE(popped.isNull()) << "the popped screen is released";
    EXPECT_TRUE(nav->animatedFlag());
    settle(100);
    EXPECT_FALSE(nav->animatedFlag()) << "a pan may begin again 0.1 seconds after the pop";
}

TEST_F(BaseNaviTest, ARefusingScreenAndARestingFingerNeverPan)
{
    PanScreen* top = panReady();
    top->allow = false;
    drag({ 50, 300 }, { { 60, 0 }, { 60, 0 } });
    settle(400);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(nav->count(), 2);

    top->allow = true;
    press({ 50, 300 });
    // The finger rests for 400 ms before it moves. The moves that follow reach x 170 as in the
    // popping drag, but the pan no longer begins.
    advance(400);
    moveTo({ 110, 300 });
    moveTo({ 170, 300 });
    release({ 170, 300 });
    settle(400);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(nav->pan()->state(), platform::GestureRecognizer::State::Possible);
    EXPECT_EQ(nav->count(), 2);
}

} // namespace
