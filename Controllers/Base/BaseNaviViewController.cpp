/*
 * Keeps a stack of screens together with pictures of the covered ones: a push adds an entry to
 * m_shotStack, and pops take entries off its end. shouldBegin and shouldRecognizeSimultaneously
 * decide whether a drag counts, panned moves the top screen and the mirror labels with the finger,
 * and settlePan animates the remaining way before it pops or restores. m_animatedFlag holds off a
 * new pan after a push or a single pop until a timer lowers it. viewDidLoad has to come first,
 * because it creates the recognizer and mirror labels that the pan works with.
 */
#include "Controllers/Base/BaseNaviViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BasePanGestureRecognizer.h"
#include "Controllers/Base/Palette.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/Interaction.h"
#include "Platform/ui/TabBarController.h"

#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollBar>
#include <cmath>

namespace {

// The phone's alpha of a view, which Qt widgets do not have.
void setAlpha(QWidget* w, double alpha)
{
    // Null is accepted because barTransitionWithAlpha passes bar items that may be absent.
    if (!w)
        return;
    // Full opacity removes the effect, and Qt deletes it, so the widget draws normally again.
    if (alpha >= 1.0) {
        w->setGraphicsEffect(nullptr);
        return;
    }
    // An existing effect is reused, so a drag does not replace it at every move.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

} // namespace

// Same answer as enablePanBack gives for a screen without this interface: the pan is allowed.
bool BaseNaviPanBackDelegate::enablePanBack(BaseNaviViewController*)
{
    return true;
}

void BaseNaviPanBackDelegate::startPanBack(BaseNaviViewController*) { }

void BaseNaviPanBackDelegate::finshPanBack(BaseNaviViewController*) { }

void BaseNaviPanBackDelegate::resetPanBack(BaseNaviViewController*) { }

BaseNaviViewController::BaseNaviViewController(ViewController* root, QWidget* parent)
    : platform::NavigationController(nullptr, parent)
{
    // The bar's look and this controller's delegate role must be in place before the first screen shows.
    loadViewIfNeeded();
    // The base gets no root, so the root comes through this class's own push. Nothing is on top
    // yet, which leaves it without a back button and without a picture.
    if (root)
        pushViewController(root, false);
}

BaseNaviViewController::~BaseNaviViewController()
{
    // The animation and the timer are tied to this controller and stop with it; only the ignoring
    // of touches that the pan-back's end would lift is lifted here.
    if (m_settleAnimation)
        platform::Interaction::endIgnoringEvents();
    // Keeps the recognizer from calling back into a controller that is being destroyed.
    if (m_pan)
        m_pan->setDelegate(nullptr);
}

void BaseNaviViewController::viewDidLoad()
{
    platform::NavigationController::viewDidLoad();
    setDelegate(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppStyle::kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    // Starting from the current appearance keeps the style fields that are not set here.
    platform::NavigationBar::Style style = platform::NavigationBar::appearance();
    style.tint = Palette::kWhite;
    style.barTint = AppStyle::kGreen;
    style.titleFont = AppStyle::systemFont(20, true);
    style.titleColor = Palette::kWhite;
    platform::NavigationBar::setAppearance(style);

    interactivePopGestureRecognizer()->setEnabled(false);

    m_pan = new BasePanGestureRecognizer(this);
    m_pan->setDelegate(this);
    connect(m_pan, &platform::GestureRecognizer::triggered, this, [this] { panned(); });

    m_previousMirrorView = new QLabel(this);
    m_previousMirrorView->setGeometry(rect());
    m_previousMirrorView->setScaledContents(true);
    m_previousMirrorView->hide();
    // As a child of the mirror label, the veil moves and hides with it; only its size must be set
    // separately.
    m_previousOverLayView = new QWidget(m_previousMirrorView);
    m_previousOverLayView->setGeometry(m_previousMirrorView->rect());
    m_previousOverLayView->setAutoFillBackground(true);
    setVeilAlpha(0.2);
    m_previousBarMirrorView = new QLabel(this);
    m_previousBarMirrorView->setGeometry(navigationBar()->rect());
    m_previousBarMirrorView->hide();
    // The picture below starts a third of the width to the left: a width of 375 gives an offset of
    // 125.
    m_showViewOffsetScale = 1.0 / 3.0;
    m_showViewOffset = m_showViewOffsetScale * width();
}

// The strength is the alpha of the Window colour, which the veil's filled background paints over
// the mirror picture.
void BaseNaviViewController::setVeilAlpha(double alpha)
{
    QPalette pal = m_previousOverLayView->palette();
    QColor c = Palette::kMidGrey;
    c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    pal.setColor(QPalette::Window, c);
    m_previousOverLayView->setPalette(pal);
}

void BaseNaviViewController::pushViewController(ViewController* controller, bool animated)
{
    // A second push of the screen already showing is ignored, so it is not stacked twice.
    if (!controller || controller == visibleViewController())
        return;
    ViewController* top = topViewController();
    if (top) {
        // The button belongs to the pushed screen and goes away with it. Setting it replaces a
        // left item the screen had before the push.
        auto* back = new platform::Button(controller);
        back->setGeometry(0, 0, 12, 20);
        back->setImage(platform::imageNamed(QStringLiteral("back")));
        back->setAccessibleName(QStringLiteral("返回"));
        connect(back, &QAbstractButton::clicked, this, [this] { backClick(); });
        controller->navigationItem()->setLeftBarButtonItem(back);

        // The bar is pictured now, because after the push it shows the new screen's items. The
        // screen itself is grabbed later, 350 ms into an animated push, which is still within the
        // 800 ms in which m_animatedFlag refuses a pan.
        const QPixmap barImage = barSnapshot();
        QPointer<ViewController> covered(top);
        // If the covered screen is deleted during the delay, an entry with an empty picture and
        // frame is still added, so the stack keeps its count.
        platform::after(animated ? kShotDelayAnimatedMs : kShotDelayMs, this, [this, covered, barImage] {
            QVariantMap entry;
            entry.insert(QString::fromLatin1(kContentImageKey), covered ? covered->grab() : QPixmap());
            entry.insert(QString::fromLatin1(kBarImageKey), barImage);
            entry.insert(QString::fromLatin1(kContentFrameKey), covered ? covered->geometry() : QRect());
            m_shotStack.push_back(entry);
        });
    }
    startAnimated(animated);
    platform::NavigationController::pushViewController(controller, animated);
}

// The back button and a completed pan both end here, so the newest picture is dropped in one
// place.
platform::ViewController* BaseNaviViewController::popViewController(bool animated)
{
    if (!m_shotStack.isEmpty())
        m_shotStack.removeLast();
    startAnimated(animated);
    return platform::NavigationController::popViewController(animated);
}

QList<platform::ViewController*> BaseNaviViewController::popToViewController(ViewController* controller, bool animated)
{
    const qsizetype index = viewControllers().indexOf(controller);
    if (index >= 0) {
        // One picture goes for each screen popped: with 4 screens and the target at index 1, 4 - 1
        // - 1 = 2 entries are removed. A controller that is not on the stack gives -1 and leaves
        // the pictures alone.
        const qsizetype popped = count() - 1 - index;
        for (qsizetype i = 0; i < popped && !m_shotStack.isEmpty(); ++i)
            m_shotStack.removeLast();
    }
    return platform::NavigationController::popToViewController(controller, animated);
}

QList<platform::ViewController*> BaseNaviViewController::popToRootViewController(bool animated)
{
    // With just the root left there is no covered screen to picture.
    m_shotStack.clear();
    return platform::NavigationController::popToRootViewController(animated);
}

void BaseNaviViewController::backClick()
{
    popViewController(true);
}

void BaseNaviViewController::startAnimated(bool animated)
{
    m_animatedFlag = true;
    // Restarting the timer counts from the latest transition: animated ones at 0 and 500 ms lower
    // the flag at 1300 ms, not at 800.
    if (m_finishTimer)
        platform::cancelTimer(m_finishTimer);
    m_finishTimer = platform::after(animated ? kAnimatedFlagMs : kFlagMs, this, [this] {
        // Zero means no timer is pending, so startAnimated does not cancel one that has already
        // fired.
        m_finishTimer = 0;
        finishedAnimated();
    });
}

void BaseNaviViewController::finishedAnimated()
{
    m_animatedFlag = false;
}

// Hides the bar's background while grabbing, so the picture holds the title and buttons without it
// and can be faded over the real bar.
QPixmap BaseNaviViewController::barSnapshot()
{
    if (!m_barBackgroundView)
        m_barBackgroundView = navigationBar()->backgroundView();
    // isVisibleTo ignores whether the bar itself is on screen; isVisible would be false for a
    // hidden bar, and the background would then stay hidden afterwards.
    const bool wasVisible = m_barBackgroundView && m_barBackgroundView->isVisibleTo(navigationBar());
    if (m_barBackgroundView)
        m_barBackgroundView->hide();
    const QPixmap image = navigationBar()->grab();
    if (m_barBackgroundView && wasVisible)
        m_barBackgroundView->show();
    return image;
}

// Fades the title and buttons of the current item and leaves the background as it is. An alpha of
// 1 takes the effects off again.
void BaseNaviViewController::barTransitionWithAlpha(double alpha)
{
    platform::NavigationBar* bar = navigationBar();
    platform::NavigationItem* item = bar->topItem();
    if (!item)
        return;
    setAlpha(item->titleView() ? item->titleView() : bar->defaultTitleView(), alpha);
    // Without a left item of its own, the screen relies on the bar's standard back button and
    // indicator, so those fade instead.
    if (!item->leftBarButtonItem()) {
        if (!m_barBackIndicatorView)
            m_barBackIndicatorView = bar->backIndicatorView();
        setAlpha(bar->backButtonView(), alpha);
        setAlpha(m_barBackIndicatorView, alpha);
    }
    setAlpha(item->leftBarButtonItem(), alpha);
    setAlpha(item->rightBarButtonItem(), alpha);
}

BaseNaviPanBackDelegate* BaseNaviViewController::visiblePanBackScreen() const
{
    // The cast gives null both when no screen is visible and when the screen does not implement
    // the interface.
    return dynamic_cast<BaseNaviPanBackDelegate*>(visibleViewController());
}

bool BaseNaviViewController::enablePanBack()
{
    BaseNaviPanBackDelegate* screen = visiblePanBackScreen();
    return screen ? screen->enablePanBack(this) : true;
}

void BaseNaviViewController::startPanBack()
{
    if (BaseNaviPanBackDelegate* screen = visiblePanBackScreen())
        screen->startPanBack(this);
}

void BaseNaviViewController::finshPanBack()
{
    if (BaseNaviPanBackDelegate* screen = visiblePanBackScreen())
        screen->finshPanBack(this);
}

void BaseNaviViewController::resetPanBack()
{
    if (BaseNaviPanBackDelegate* screen = visiblePanBackScreen())
        screen->resetPanBack(this);
}

// A reset means the drag was cancelled and the screen stays.
void BaseNaviViewController::finshPanBackWithReset(bool reset)
{
    if (reset)
        resetPanBack();
    else
        finshPanBack();
}

void BaseNaviViewController::cancelOtherGestureRecognizer(platform::GestureRecognizer* other)
{
    if (other)
        other->cancelTouches();
}

void BaseNaviViewController::willShowViewController(platform::NavigationController*, platform::ViewController*, bool)
{
    if (platform::TabBarController* tabs = tabBarController())
        tabs->setTabBarRemoved(true);
}

bool BaseNaviViewController::shouldBegin(platform::GestureRecognizer* recognizer)
{
    if (recognizer != m_pan)
        return true;
    // The root has nothing below it to uncover, and a running transition must end first.
    if (count() <= 1 || m_animatedFlag || !enablePanBack())
        return false;
    const QPointF at = m_pan->beganLocationInView(controllerWrapperView());
    if (at.x() < 0 || at.x() > kPanMaxStartX || at.y() < kPanMinStartY)
        return false;
    const QPointF t = m_pan->translationInView(controllerWrapperView());
    // The rightward test comes first, so the division never meets zero. A drag of 100 right and 50
    // down has a slope of 0.5 and passes; 100 right and 60 down gives 0.6 and fails.
    return t.x() > 0 && std::abs(t.y() / t.x()) < kPanTanLimit;
}

bool BaseNaviViewController::shouldRecognizeSimultaneously(
    platform::GestureRecognizer* recognizer, platform::GestureRecognizer* other)
{
    if (recognizer != m_pan || m_pan->state() != platform::GestureRecognizer::State::Began)
        return false;
    if (other->state() != platform::GestureRecognizer::State::Began)
        return true;
    // Close to the left edge the pan wins over whatever else has begun.
    if (m_pan->beganLocationInView(controllerWrapperView()).x() < kPanEdgeX) {
        cancelOtherGestureRecognizer(other);
        return true;
    }
    // Looks upward from the other recognizer's view for the nearest scroll area. At its left end a
    // rightward drag has nothing to scroll, so the pan takes over; otherwise the two may not run
    // together.
    QAbstractScrollArea* scroll = nullptr;
    for (QWidget* w = other->view(); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QAbstractScrollArea*>(w);
    if (scroll && scroll->horizontalScrollBar()->value() <= 0) {
        cancelOtherGestureRecognizer(other);
        return true;
    }
    return false;
}

void BaseNaviViewController::panned()
{
    ViewController* visible = topViewController();
    if (!visible)
        return;
    const auto state = m_pan->state();
    const double w = width();
    if (state == platform::GestureRecognizer::State::Began) {
        // Without an entry the picture and frame are empty, and the drag still runs.
        const QVariantMap entry = m_shotStack.isEmpty() ? QVariantMap() : m_shotStack.last();
        const QRect frame = entry.value(QString::fromLatin1(kContentFrameKey)).toRect();
        // stackUnder works between siblings, so the mirror moves into the wrapper view first.
        // setParent also hides a widget, which is why show follows.
        m_previousMirrorView->setParent(controllerWrapperView());
        m_previousMirrorView->setPixmap(entry.value(QString::fromLatin1(kContentImageKey)).value<QPixmap>());
        m_mirrorBase = frame.topLeft();
        m_previousMirrorView->setGeometry(frame.translated(int(std::lround(-m_showViewOffset)), 0));
        m_previousOverLayView->setGeometry(m_previousMirrorView->rect());
        setVeilAlpha(0.3);
        m_previousMirrorView->show();
        m_previousMirrorView->stackUnder(visible);
        m_previousBarMirrorView->setParent(navigationBar());
        m_previousBarMirrorView->setPixmap(entry.value(QString::fromLatin1(kBarImageKey)).value<QPixmap>());
        m_previousBarMirrorView->setGeometry(navigationBar()->rect());
        setAlpha(m_previousBarMirrorView, 0);
        m_previousBarMirrorView->show();
        m_panProgress = 0;
        startPanBack();
        return;
    }
    if (state == platform::GestureRecognizer::State::Changed) {
        // A finger left of its starting point counts as 0, so the top screen never moves past its
        // resting place.
        const double x = std::clamp(m_pan->translationInView(controllerWrapperView()).x(), 0.0, w);
        const double p = w > 0 ? x / w : 0;
        m_panProgress = p;
        barTransitionWithAlpha(1 - p);
        setAlpha(m_previousBarMirrorView, p);
        // Moves at a third of the finger's speed: with a width of 375, x = 150 gives 50 - 125 =
        // -75, and x = 375 gives 0, the resting place.
        m_previousMirrorView->move(
            m_mirrorBase + QPoint(int(std::lround(x * m_showViewOffsetScale - m_showViewOffset)), 0));
        setVeilAlpha((1 - p) * 0.2);
        visible->move(int(std::lround(x)), visible->y());
        return;
    }
    // The direction at release decides, not the distance: moving left cancels, while a still or
    // rightward finger completes the pan even after a short drag.
    if (state == platform::GestureRecognizer::State::Ended || state == platform::GestureRecognizer::State::Cancelled)
        settlePan(m_pan->velocityInView(controllerWrapperView()).x() < 0);
}

void BaseNaviViewController::settlePan(bool cancel)
{
    QPointer<ViewController> visible(topViewController());
    const double w = width();
    const double from = m_panProgress;
    const double to = cancel ? 0.0 : 1.0;
    // Must be paired with one endIgnoringEvents, called by the completion below or by the
    // destructor while m_settleAnimation is set.
    platform::Interaction::beginIgnoringEvents();
    m_settleAnimation = platform::Animation::run(
        this, kPanSettleMs,
        [this, visible, w, from, to](double t) {
            // From a progress of 0.4, halfway through the animation gives 0.7 when completing and
            // 0.2 when cancelling.
            const double p = from + (to - from) * t;
            barTransitionWithAlpha(1 - p);
            setAlpha(m_previousBarMirrorView, p);
            m_previousMirrorView->move(m_mirrorBase + QPoint(int(std::lround(-m_showViewOffset * (1 - p))), 0));
            setVeilAlpha((1 - p) * 0.2);
            if (visible)
                visible->move(int(std::lround(p * w)), visible->y());
        },
        [this, visible, cancel] {
            // Cleared before touches are allowed again, so the destructor does not end the
            // ignoring a second time.
            m_settleAnimation = 0;
            platform::Interaction::endIgnoringEvents();
            barTransitionWithAlpha(1);
            if (visible)
                visible->move(0, visible->y());
            m_previousMirrorView->move(m_mirrorBase);
            m_previousMirrorView->clear();
            m_previousBarMirrorView->clear();
            setAlpha(m_previousBarMirrorView, 0);
            m_previousMirrorView->hide();
            // Takes the label out of the wrapper view until the next pan begins.
            m_previousMirrorView->setParent(this);
            m_previousBarMirrorView->hide();
            m_previousBarMirrorView->setParent(this);
            // Makes the next barSnapshot ask the bar for its background again.
            m_barBackgroundView = nullptr;
            m_panProgress = 0;
            // Told before the pop, while the dragged screen is still the visible one that receives
            // the call.
            finshPanBackWithReset(cancel);
            // Not animated, since the slide has already been shown; this pop also removes the
            // picture just used.
            if (!cancel)
                popViewController(false);
        });
}
