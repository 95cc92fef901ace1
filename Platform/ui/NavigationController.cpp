/*
 * Keeps a stack of screens and shows the last one under a navigation bar. Pushes, pops and stack
 * replacements first change m_stack, then hand the old and new top to transition, which slides
 * them, pairs their appearance calls and discards the dropped screens at the end. The first push
 * and replacements that need no slide do the same work directly. The edge swipe moves the two top
 * screens by hand and, if completed, ends in an ordinary pop without animation. Stack entries are
 * guarded pointers, so a screen destroyed elsewhere leaves a null entry that code must check for.
 */
#include "Platform/ui/NavigationController.h"

#include "Platform/ui/Interaction.h"
#include "Platform/ui/PanGestureRecognizer.h"
#include "Platform/ui/TabBarController.h"

#include <QResizeEvent>
#include <cmath>

namespace platform {

// Both notifications do nothing by default, so a delegate overrides just the one it needs.
void NavigationControllerDelegate::willShowViewController(NavigationController*, ViewController*, bool) { }

void NavigationControllerDelegate::didShowViewController(NavigationController*, ViewController*, bool) { }

namespace {
constexpr qreal kEdgeWidth = 20;
constexpr qint64 kEdgeSettleMs = 200;
constexpr qreal kEdgeFlickVelocity = 300;
} // namespace

// The edge swipe begins only on a touch near the left edge of a stack deeper than one, moving right.
class NavigationController::EdgePanRules final : public GestureRecognizerDelegate {
public:
    explicit EdgePanRules(NavigationController* nav)
        : m_nav(nav)
    {
    }
    // A swipe needs a screen to return to, and must not grab screens that a running transition is
    // moving.
    bool shouldReceiveTouch(GestureRecognizer* recognizer, QWidget*) override
    {
        return m_nav->count() > 1 && !m_nav->isInTransition() && recognizer->locationInView(m_nav).x() <= kEdgeWidth;
    }
    bool shouldBegin(GestureRecognizer* recognizer) override
    {
        // The cast holds because these rules are set on the pan recognizer only. A movement of
        // (10, 4) begins the swipe; (10, -12) is too steep and (-10, 0) goes the wrong way.
        const QPointF t = static_cast<PanGestureRecognizer*>(recognizer)->translationInView(m_nav);
        return t.x() > 0 && std::abs(t.y()) < t.x();
    }

private:
    NavigationController* m_nav;
};

NavigationController::NavigationController(ViewController* root, QWidget* parent)
    : ViewController(parent)
{
    m_wrapper = new QWidget(this);
    m_bar = new NavigationBar(this);
    connect(m_bar, &NavigationBar::backRequested, this, [this] { popViewController(true); });
    m_edgeRules = std::make_unique<EdgePanRules>(this);
    m_edgePan = new PanGestureRecognizer(this);
    m_edgePan->setDelegate(m_edgeRules.get());
    m_edgePan->attach(this);
    connect(m_edgePan, &GestureRecognizer::triggered, this, [this] { edgePan(); });
    resize(375, 667);
    // Comes last, since pushing needs the wrapper and the bar. Inside a constructor the call
    // reaches this class's version, so a subclass's override doesn't see the root being pushed.
    if (root)
        pushViewController(root, false);
}

NavigationController::~NavigationController()
{
    // The settling animation began ignoring events and its finish handler may no longer run, so
    // the matching end is made here; without it the count would stay unbalanced.
    if (m_edgeAnimation)
        Interaction::endIgnoringEvents();
    // The rules are a member and die before the recognizer, which is a child object, so it must
    // let go of them first.
    m_edgePan->setDelegate(nullptr);
}

// Skips destroyed screens, so the list can be shorter than count().
QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> out;
    for (const auto& c : m_stack)
        if (c)
            out.push_back(c);
    return out;
}

ViewController* NavigationController::topViewController() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().data();
}

ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    if (!top)
        return nullptr;
    while (top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

bool NavigationController::onScreen() const
{
    return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

QRect NavigationController::frameFor(const ViewController* controller) const
{
    QRect r = m_wrapper->rect();
    // Moving the top edge keeps the bottom one: in a 375 by 667 wrapper the screen gets y 64 and
    // height 603.
    if (!m_barHidden && controller && !controller->extendsUnderTopBar())
        r.setTop(NavigationBar::kHeight);
    return r;
}

void NavigationController::adopt(ViewController* controller)
{
    addChildViewController(controller);
    if (controller->parentWidget() != m_wrapper)
        controller->setParent(m_wrapper);
    // A screen can be adopted again by setViewControllers; dropping the old connection keeps it
    // from laying out twice per signal.
    disconnect(controller, &ViewController::layoutChanged, this, nullptr);
    connect(controller, &ViewController::layoutChanged, this, [this] { layoutTop(); });
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // A screen can be in the stack only once, so pushing it again does nothing.
    if (!controller || m_stack.contains(controller))
        return;
    // Done before the old top is read and the stack changes, so that two slides don't overlap.
    finishTransition();
    ViewController* from = topViewController();
    m_stack.push_back(controller);
    adopt(controller);
    // The first screen has nothing to slide over, so it is placed directly and the delegate is
    // told it was not animated.
    if (!from) {
        controller->setGeometry(frameFor(controller));
        if (m_delegate)
            m_delegate->willShowViewController(this, controller, false);
        // A stack that is not on screen loads its screen when it appears, as the phone does.
        const bool visible = onScreen();
        if (visible)
            controller->beginAppearanceTransition(true, false);
        controller->show();
        updateBar();
        updateBottomBar();
        if (visible)
            controller->endAppearanceTransition();
        if (m_delegate)
            m_delegate->didShowViewController(this, controller, false);
        return;
    }
    transition(from, controller, Direction::Push, animated, {});
}

ViewController* NavigationController::popViewController(bool animated)
{
    // The root is never popped.
    if (m_stack.size() <= 1)
        return nullptr;
    finishTransition();
    ViewController* from = m_stack.takeLast();
    // The popped screen is both returned and passed on as dropped: transition calls discard() on
    // it at its end, so callers should not count on keeping it.
    transition(from, topViewController(), Direction::Pop, animated, { from });
    return from;
}

QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    const qsizetype index = m_stack.indexOf(controller);
    if (index < 0 || index == m_stack.size() - 1)
        return {};
    finishTransition();
    QList<ViewController*> popped;
    // Prepending keeps the order of the stack. Going from A, B, C, D to B gives C, D; only D, the
    // old top, slides away, and both are discarded afterwards.
    while (m_stack.size() > index + 1)
        popped.prepend(m_stack.takeLast());
    transition(popped.last(), controller, Direction::Pop, animated, popped);
    return popped;
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.isEmpty())
        return {};
    // Goes through the virtual method, so a subclass that overrides popToViewController also sees
    // this pop.
    return popToViewController(m_stack.first(), animated);
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    finishTransition();
    const QList<ViewController*> old = viewControllers();
    ViewController* oldTop = old.isEmpty() ? nullptr : old.last();
    QList<ViewController*> dropped;
    // Gathered before the stack is cleared; these screens are discarded once they are off the
    // screen.
    for (ViewController* c : old)
        if (!controllers.contains(c))
            dropped.push_back(c);
    m_stack.clear();
    for (ViewController* c : controllers) {
        if (!c || m_stack.contains(c))
            continue;
        m_stack.push_back(c);
        adopt(c);
    }
    ViewController* newTop = topViewController();
    // Screens in between are hidden at once. The old and new top are left alone because a slide
    // may still need both.
    for (const auto& c : m_stack)
        if (c && c != newTop && c != oldTop)
            c->hide();
    // There is nothing to slide when the top stays the same or when there was, or will be, no top.
    if (newTop == oldTop || !oldTop || !newTop) {
        if (newTop && newTop != oldTop) {
            newTop->setGeometry(frameFor(newTop));
            const bool visible = onScreen();
            if (visible)
                newTop->beginAppearanceTransition(true, false);
            newTop->show();
            if (visible)
                newTop->endAppearanceTransition();
        }
        // The stack was emptied, so the old top is told that it disappears before it is discarded
        // below.
        if (oldTop && !newTop && onScreen()) {
            oldTop->beginAppearanceTransition(false, false);
            oldTop->endAppearanceTransition();
        }
        for (ViewController* c : dropped)
            c->discard();
        updateBar();
        updateBottomBar();
        return;
    }
    // A new top that was already in the stack comes back like a pop. From A, B the list A slides
    // back, while A, C slides C in as a push.
    transition(oldTop, newTop, old.contains(newTop) ? Direction::Pop : Direction::Push, animated, dropped);
}

void NavigationController::transition(
    ViewController* from, ViewController* to, Direction direction, bool animated, const QList<ViewController*>& dropped)
{
    // Taken once and kept for the finish step, so each begin of an appearance gets its end even if
    // the stack's own state changes during the slide.
    const bool visible = onScreen();
    const int w = m_wrapper->width();
    to->loadViewIfNeeded();
    to->setGeometry(frameFor(to));
    to->show();
    // The screen that travels the full width must lie on top: the new one on a push, the old one
    // on a pop.
    if (direction == Direction::Push)
        to->raise();
    else
        from->raise();
    if (visible) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    if (m_delegate)
        m_delegate->willShowViewController(this, to, animated);
    updateBar();
    updateBottomBar();

    // Guarded pointers, because either screen may be destroyed while the slide runs.
    QPointer<ViewController> f(from);
    QPointer<ViewController> t(to);
    QList<QPointer<ViewController>> leaving;
    for (ViewController* c : dropped)
        leaving.push_back(c);
    const int underlap = int(std::lround(w * kUnderlapFactor));
    runTransition(
        animated, kPushDurationMs,
        [f, t, w, underlap, direction](double p) {
            // With a width of 375 the underlap is 125. Halfway through a push the new screen is at
            // 188 and the old one at -63; a pop runs the same paths backwards.
            if (direction == Direction::Push) {
                if (t)
                    t->move(int(std::lround(w * (1.0 - p))), t->y());
                if (f)
                    f->move(int(std::lround(-underlap * p)), f->y());
            } else {
                if (f)
                    f->move(int(std::lround(w * p)), f->y());
                if (t)
                    t->move(int(std::lround(-underlap * (1.0 - p))), t->y());
            }
        },
        [this, f, t, leaving, visible, animated] {
            // Hidden before its x goes back to 0, so it doesn't flash up in its resting place.
            if (f) {
                f->hide();
                f->move(0, f->y());
            }
            if (t)
                t->move(0, t->y());
            if (visible) {
                if (f)
                    f->endAppearanceTransition();
                if (t)
                    t->endAppearanceTransition();
            }
            // Discarded only after the appearance calls, which still need the screen.
            for (const auto& c : leaving)
                if (c)
                    c->discard();
            if (m_delegate && t)
                m_delegate->didShowViewController(this, t, animated);
        });
}

void NavigationController::updateBar()
{
    ViewController* top = topViewController();
    // The back button takes its title from the screen directly below the top.
    ViewController* below = m_stack.size() > 1 ? m_stack[m_stack.size() - 2].data() : nullptr;
    m_bar->setItems(
        top ? top->navigationItem() : nullptr, below != nullptr, below ? below->navigationItem()->title() : QString());
    m_bar->setVisible(!m_barHidden);
    m_bar->raise();
}

// A pushed screen that asks for it hides the tab bar of the tab container around this stack.
void NavigationController::updateBottomBar()
{
    TabBarController* tabs = tabBarController();
    if (!tabs)
        return;
    bool hide = false;
    // Starts at 1 because the root was not pushed. One asking screen anywhere above it keeps the
    // tab bar hidden, even if a later one on top doesn't ask.
    for (qsizetype i = 1; i < m_stack.size(); ++i)
        if (m_stack[i] && m_stack[i]->hidesBottomBarWhenPushed())
            hide = true;
    tabs->setTabBarHiddenByPush(this, hide);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    m_bar->setVisible(!hidden);
    // The top screen gains or gives up the bar's 64 rows, unless it extends under the bar.
    layoutTop();
}

void NavigationController::layoutTop()
{
    if (ViewController* top = topViewController()) {
        // Setting the frame now would pull a sliding screen back to x 0.
        if (isInTransition())
            return;
        top->setGeometry(frameFor(top));
    }
}

QList<ViewController*> NavigationController::childViewControllersForAppearance() const
{
    // Only the top takes part when the stack itself appears or disappears; those below are hidden.
    if (ViewController* top = topViewController())
        return { top };
    return {};
}

void NavigationController::resizeEvent(QResizeEvent* event)
{
    m_wrapper->setGeometry(rect());
    m_bar->setGeometry(0, 0, width(), NavigationBar::kHeight);
    // The slide was set up with the old width, so it is ended before the new frames are set.
    finishTransition();
    for (const auto& c : m_stack)
        if (c)
            c->setGeometry(frameFor(c));
    ViewController::resizeEvent(event);
}

// Follows the finger while the swipe lasts, then settles to one side. The stack stays untouched
// until the settling ends, so a swipe given up needs no undoing there.
void NavigationController::edgePan()
{
    ViewController* top = topViewController();
    if (!top || m_stack.size() < 2)
        return;
    const qreal w = m_wrapper->width();
    const qreal underlap = w * kUnderlapFactor;
    const auto state = m_edgePan->state();
    // Clamped so that a finger moving back past its start can't drag the screen off to the left.
    const qreal tx = std::clamp(m_edgePan->translationInView(this).x(), 0.0, w);
    if (state == GestureRecognizer::State::Began) {
        // Puts the screen below where a pop would start it, a third of the width to the left and
        // under the top one.
        m_edgeBelow = m_stack[m_stack.size() - 2];
        m_edgeBelow->setGeometry(frameFor(m_edgeBelow));
        m_edgeBelow->move(int(-underlap), m_edgeBelow->y());
        m_edgeBelow->show();
        m_edgeBelow->stackUnder(top);
        return;
    }
    if (state == GestureRecognizer::State::Changed) {
        top->move(int(tx), top->y());
        // Moves a third as fast as the top: at tx 150 of 375 it is at -75, and it reaches 0 just
        // as the top leaves.
        if (m_edgeBelow)
            m_edgeBelow->move(int(-underlap + tx * kUnderlapFactor), m_edgeBelow->y());
        return;
    }
    if (state != GestureRecognizer::State::Ended && state != GestureRecognizer::State::Cancelled)
        return;
    const qreal vx = m_edgePan->velocityInView(this).x();
    // At a width of 375, a drag of 200 at rest completes, and so does one of 100 at speed 350. Any
    // leftward speed at release goes back, even from 300.
    const bool complete
        = state == GestureRecognizer::State::Ended && vx >= 0 && (tx > w / 2 || vx > kEdgeFlickVelocity);
    QPointer<ViewController> t(top);
    QPointer<ViewController> below(m_edgeBelow);
    const qreal startTop = tx;
    const qreal endTop = complete ? w : 0;
    // Keeps input out while the screens settle; the finish handler or the destructor makes the
    // matching end.
    Interaction::beginIgnoringEvents();
    m_edgeAnimation = Animation::run(
        this, kEdgeSettleMs,
        [t, below, startTop, endTop, underlap](double p) {
            const qreal x = startTop + (endTop - startTop) * p;
            if (t)
                t->move(int(x), t->y());
            if (below)
                below->move(int(-underlap + x * kUnderlapFactor), below->y());
        },
        [this, t, below, complete] {
            // Cleared along with the end call, so the destructor doesn't make that call a second
            // time.
            m_edgeAnimation = 0;
            Interaction::endIgnoringEvents();
            if (complete) {
                // The screens are already in place, so the pop needs no animation. The virtual
                // call lets a subclass keep its books for swipes as for other pops.
                popViewController(false);
            } else if (below) {
                // The swipe was given up, so the screen below is hidden again and its x restored.
                below->hide();
                below->move(0, below->y());
            }
            m_edgeBelow = nullptr;
        });
}

} // namespace platform
