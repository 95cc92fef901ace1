/*
 * Drives the tap, swipe, pan and long-press recognizers with simulated mouse input and checks the
 * states they report. The fixture nests a button in an inner view in a root widget; a recognizer
 * is attached to one of them, a stroke is sent to a widget, and a Trace collects what the
 * recognizer's signal delivers. Time-dependent gestures are moved on with advance() between press,
 * move and release. The later tests cover the delegate's say over competing recognizers and the
 * switch that ignores interaction altogether.
 */
#include "Platform/Services.h"
#include "Platform/ui/Interaction.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/PanGestureRecognizer.h"
#include "Platform/ui/SwipeGestureRecognizer.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "support/Harness.h"

#include <QPushButton>
#include <QTest>

using platform::GestureRecognizer;
using State = platform::GestureRecognizer::State;

namespace {

// Records every state a recognizer reports through its action.
struct Trace {
    explicit Trace(GestureRecognizer* r)
    {
        // The lambda keeps this Trace's address and the connection has no context object, so a
        // Trace must stay where it was built and outlive the last report of its recognizer.
        QObject::connect(r, &GestureRecognizer::triggered, [this](GestureRecognizer* g) { states << g->state(); });
    }
    QList<State> states;
};

class GesturesTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any widget is made.
        harness::AppTest::SetUp();
        root = new QWidget;
        root->resize(375, 667);
        inner = new QWidget(root);
        // The offset matters to the coordinate checks: a point (x, y) in inner is (x + 50, y +
        // 100) in root.
        inner->setGeometry(50, 100, 275, 400);
        button = new QPushButton(QStringLiteral("按钮"), inner);
        button->setGeometry(20, 20, 100, 44);
        root->show();
    }

    // A stroke on `target` (coordinates in it) through the given points.
    static void stroke(QWidget* target, const QList<QPoint>& points, bool release = true)
    {
        // The list must not be empty, as its first point is the press. With `release` false the
        // mouse button stays down, so a test can look at the gesture midway, and has to send the
        // release itself.
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            QTest::mouseMove(target, points[i]);
        if (release)
            QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, points.last());
    }

    QWidget* root = nullptr;
    QWidget* inner = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(GesturesTest, ATapIsADownAndUpInPlaceThatLeavesControlsTheirOwnTaps)
{
    auto* tap = new platform::TapGestureRecognizer(root);
    tap->attach(root);
    Trace trace(tap);
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    EXPECT_EQ(trace.states, QList<State> { State::Ended }) << "a touch inside the view's subviews counts";
    // The touch was at (200, 300) in inner, so with inner at (50, 100) it is (250, 400) in root.
    EXPECT_EQ(tap->locationInView(root), QPointF(250, 400));

    trace.states.clear();
    stroke(inner, { { 200, 300 }, { 230, 300 } });
    EXPECT_TRUE(trace.states.isEmpty()) << "moved too far";

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // The button lies inside the view the tap is attached to, yet its click must reach the button
    // alone.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(trace.states.isEmpty());
    EXPECT_EQ(clicks, 1);
}

TEST_F(GesturesTest, ASwipeGoesOnlyInItsDirections)
{
    struct Case {
        const char* name;
        platform::SwipeGestureRecognizer::Directions allowed;
        QPoint by;
        bool recognized;
    };
    using S = platform::SwipeGestureRecognizer;
    // `by` is the whole way from press to release. The refused rows go against the allowed
    // direction, equally far along both axes, or just 20 points.
    const Case cases[] = {
        { "right", S::Right, { 60, 5 }, true },
        { "left when only right", S::Right, { -60, 0 }, false },
        { "up of up and down", S::Up | S::Down, { 0, -60 }, true },
        { "down of up and down", S::Up | S::Down, { 4, 60 }, true },
        { "diagonal", S::Up | S::Down, { 50, 50 }, false },
        { "too short", S::Right, { 20, 0 }, false },
    };
    for (const Case& c : cases) {
        auto* swipe = new S(root);
        swipe->setDirection(c.allowed);
        swipe->attach(inner);
        Trace trace(swipe);
        const QPoint start(130, 200);
        // The halfway point gives the recognizer a move before the last one: for { -60, 0 } the
        // stroke runs x = 130, 100, 70.
        stroke(inner, { start, start + c.by / 2, start + c.by });
        EXPECT_EQ(!trace.states.isEmpty(), c.recognized) << c.name;
        // Deleting the recognizer keeps it from seeing the next case's stroke, and it happens
        // while the Trace it reports to still exists.
        delete swipe;
    }

    auto* slow = new S(root);
    slow->attach(inner);
    Trace trace(slow);
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    // The pause falls between press and first move. The stroke then covers 100 points, more than
    // the 60 that passed above, so its length is not what fails it.
    advance(600);
    QTest::mouseMove(inner, QPoint(200, 200));
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_TRUE(trace.states.isEmpty()) << "a slow stroke is no swipe";
}

TEST_F(GesturesTest, APanReportsItsCourseAndTakesTheTouchFromTheWidget)
{
    auto* pan = new platform::PanGestureRecognizer(root);
    pan->attach(inner);
    Trace trace(pan);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // The stroke goes to the button, a child of the view the pan is attached to, so the button and
    // the pan both have a claim on it.
    stroke(button, { { 10, 10 }, { 15, 12 } }, false);
    EXPECT_TRUE(trace.states.isEmpty()) << "still within the slop";
    QTest::mouseMove(button, QPoint(40, 10));
    ASSERT_EQ(trace.states, QList<State> { State::Began });
    // The point (40, 10) is still inside the 100 by 44 button, so the pointer leaving it cannot be
    // what released the press.
    EXPECT_FALSE(button->isDown()) << "the button lost its press";
    QTest::mouseMove(button, QPoint(70, 20));
    // Translation counts from the press, not from where the pan began: (70, 20) less (10, 10) is
    // (60, 10), although Began came at (40, 10).
    EXPECT_EQ(pan->translationInView(inner), QPointF(60, 10));
    EXPECT_GT(pan->velocityInView(inner).x(), 0);
    QTest::mouseMove(button, QPoint(60, 20));
    // Velocity follows the latest move: from x = 70 back to 60 it is negative, while the pan is
    // still 50 points right of its start.
    EXPECT_LT(pan->velocityInView(inner).x(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_EQ(trace.states, QList<State>({ State::Began, State::Changed, State::Changed, State::Ended }));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(pan->state(), State::Possible) << "ready for the next touch";

    trace.states.clear();
    stroke(inner, { { 100, 100 }, { 140, 100 } }, false);
    // Disabling a recognizer in mid-gesture must report Cancelled at once; the states are checked
    // before the release is sent.
    pan->setEnabled(false);
    EXPECT_EQ(trace.states, QList<State>({ State::Began, State::Cancelled }));
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, QPoint(140, 100));
}

TEST_F(GesturesTest, ALongPressBeginsWhenHeldStill)
{
    auto* press = new platform::LongPressGestureRecognizer(root);
    press->attach(inner);
    Trace trace(press);
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    // One millisecond short of the 500 ms hold nothing may be reported; the next one begins the
    // press, with the finger still down.
    advance(499);
    EXPECT_TRUE(trace.states.isEmpty());
    advance(1);
    EXPECT_EQ(trace.states, QList<State> { State::Began });
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    EXPECT_EQ(trace.states, QList<State>({ State::Began, State::Ended }));

    trace.states.clear();
    stroke(inner, { { 100, 200 }, { 130, 200 } }, false);
    advance(600);
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, QPoint(130, 200));
    EXPECT_TRUE(trace.states.isEmpty()) << "moved before the time was up";

    // 15 points of straying fail the default press and not one that allows 20.
    for (const qreal allowed : { qreal(platform::LongPressGestureRecognizer::kAllowableMovement), qreal(20) }) {
        // Both rounds stray from x = 100 to 115. An allowance of 20 covers those 15 points, so
        // Began must come, and the default one must refuse them.
        press->setAllowableMovement(allowed);
        trace.states.clear();
        stroke(inner, { { 100, 200 }, { 115, 200 } }, false);
        advance(600);
        QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, QPoint(115, 200));
        EXPECT_EQ(trace.states.contains(State::Began), allowed > 15) << allowed;
    }
}

// A delegate whose answers are plain fields, so a test can change one between strokes. As built it
// lets touches in and gestures begin, but nothing run together.
class Rules : public platform::GestureRecognizerDelegate {
public:
    bool receive = true;
    bool begin = true;
    bool together = false;
    QWidget* lastTouched = nullptr;
    bool shouldReceiveTouch(GestureRecognizer*, QWidget* touched) override
    {
        // Keeps the widget the touch landed on, which can lie deeper than the view the recognizer
        // is attached to.
        lastTouched = touched;
        return receive;
    }
    bool shouldBegin(GestureRecognizer*) override { return begin; }
    bool shouldRecognizeSimultaneously(GestureRecognizer*, GestureRecognizer*) override { return together; }
};

TEST_F(GesturesTest, TheDelegateDecidesWhatIsSeenWhatBeginsAndWhatRunsTogether)
{
    auto* outer = new platform::PanGestureRecognizer(root);
    outer->attach(root);
    auto* innerPan = new platform::PanGestureRecognizer(root);
    innerPan->attach(inner);
    Rules rules;
    // The delegate is set on the outer pan alone, so its consent has to be enough for both pans to
    // run at once.
    outer->setDelegate(&rules);
    Trace outerTrace(outer);
    Trace innerTrace(innerPan);

    stroke(inner, { { 100, 200 }, { 160, 200 } });
    EXPECT_EQ(innerTrace.states.first(), State::Began) << "the innermost view's recognizer goes first";
    EXPECT_TRUE(outerTrace.states.isEmpty()) << "and alone";
    EXPECT_EQ(rules.lastTouched, inner);

    innerTrace.states.clear();
    rules.together = true;
    stroke(inner, { { 100, 200 }, { 160, 200 } });
    EXPECT_FALSE(innerTrace.states.isEmpty());
    EXPECT_FALSE(outerTrace.states.isEmpty());

    outerTrace.states.clear();
    // With the inner pan out of the way, it can no longer be what holds the outer one back; the
    // refusal to begin must do that.
    innerPan->setEnabled(false);
    rules.begin = false;
    stroke(inner, { { 100, 200 }, { 160, 200 } });
    EXPECT_TRUE(outerTrace.states.isEmpty());
    EXPECT_EQ(outer->state(), State::Possible);

    // Beginning is allowed again, so this last stroke depends on the refused touch alone.
    rules.begin = true;
    rules.receive = false;
    stroke(inner, { { 100, 200 }, { 160, 200 } });
    EXPECT_TRUE(outerTrace.states.isEmpty());
}

TEST_F(GesturesTest, IgnoredInteractionReachesNeitherWidgetsNorRecognizers)
{
    auto* tap = new platform::TapGestureRecognizer(root);
    tap->attach(root);
    Trace trace(tap);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // Begin and end are static calls, not bound to a widget, so the pair has to be closed before
    // the last click below can count.
    platform::Interaction::beginIgnoringEvents();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    platform::Interaction::endIgnoringEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(trace.states.isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
