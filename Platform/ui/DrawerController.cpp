/*
 * Slides a centre screen sideways over a left drawer that stays in place beneath it. Pan
 * recognizers feed panned(), which moves the centre with the finger and on release hands over to
 * settle(), the same path the open, close and toggle calls take. settle() animates through
 * placeCenter(), which positions the centre, its cover and the shadow together. The x of the
 * centre container is the current drawer width, m_open is the state last decided on, and
 * m_drawerShown stays true until a close has finished.
 */
#include "Platform/ui/DrawerController.h"

#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Palette.h"
#include "Platform/ui/PanGestureRecognizer.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace platform {

namespace {

// A strip that darkens from clear on its left to translucent black on its right, so it is darkest
// against the edge of the centre screen.
class EdgeShadow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, platform::palette::withAlpha(platform::palette::kBlack, 0));
        g.setColorAt(1, platform::palette::withAlpha(platform::palette::kBlack, 70));
        p.fillRect(rect(), g);
    }
};

// True only if the sideways part is strictly larger: a move of (10, 4) counts, an even diagonal of
// (5, 5) does not.
bool horizontal(PanGestureRecognizer* pan, const QWidget* in)
{
    const QPointF t = pan->translationInView(in);
    return std::abs(t.x()) > std::abs(t.y());
}

} // namespace

// Which gesture may act on which touch, by the open and close masks.
class DrawerController::Rules final : public GestureRecognizerDelegate {
public:
    explicit Rules(DrawerController* d)
        : m_d(d)
    {
    }

    bool shouldReceiveTouch(GestureRecognizer* r, QWidget*) override
    {
        const QPoint at = r->locationInView(m_d).toPoint();
        const bool inBar = m_d->inCenterNavigationBar(at);
        // The centre pan works only while the drawer is closed, and the recognizers below only
        // while it is open. m_open changes in settle(), not during a drag, so the answer depends
        // on the last decided state. One matching mask bit is enough.
        if (r == m_d->m_centerPan) {
            if (m_d->m_open)
                return false;
            const int mask = m_d->m_openMask;
            return (mask & OpenPanningCenterView) || ((mask & OpenBezelPanningCenterView) && at.x() <= kBezelWidth)
                || ((mask & OpenPanningNavigationBar) && inBar);
        }
        if (!m_d->m_open)
            return false;
        const int mask = m_d->m_closeMask;
        if (r == m_d->m_coverPan) {
            // Measured from the left edge of the slid centre, not of the controller: with the
            // centre at 280, a touch at 295 gives 15 and lies within the 20-point bezel.
            const int x = at.x() - m_d->visibleLeftDrawerWidth();
            return (mask & ClosePanningCenterView) || ((mask & CloseBezelPanningCenterView) && x <= kBezelWidth)
                || ((mask & ClosePanningNavigationBar) && inBar);
        }
        if (r == m_d->m_coverTap)
            return (mask & CloseTapCenterView) || ((mask & CloseTapNavigationBar) && inBar);
        if (r == m_d->m_drawerPan)
            return mask & ClosePanningDrawerView;
        return false;
    }

    bool shouldBegin(GestureRecognizer* r) override
    {
        if (auto* pan = qobject_cast<PanGestureRecognizer*>(r)) {
            // Refusing mostly vertical drags keeps them from moving the drawer.
            if (!horizontal(pan, m_d))
                return false;
            const qreal tx = pan->translationInView(m_d).x();
            // A closed drawer can only be pulled to the right and the drawer's own pan only pushes
            // left. The cover pan has no such test and may begin either way.
            if (r == m_d->m_centerPan)
                return tx > 0;
            if (r == m_d->m_drawerPan)
                return tx < 0;
        }
        return true;
    }

private:
    DrawerController* m_d;
};

DrawerController::DrawerController(ViewController* center, ViewController* leftDrawer, QWidget* parent)
    : ViewController(parent)
    , m_left(leftDrawer)
{
    m_drawerContainer = new QWidget(this);
    m_drawerContainer->hide();
    m_shadow = new EdgeShadow(this);
    m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shadow->hide();
    m_centerContainer = new QWidget(this);
    // As a child of the centre container the cover travels with it, and while visible it takes the
    // touches meant for the centre screen.
    m_cover = new QWidget(m_centerContainer);
    m_cover->hide();

    m_rules = std::make_unique<Rules>(this);
    m_centerPan = new PanGestureRecognizer(this);
    m_centerPan->attach(m_centerContainer);
    m_coverPan = new PanGestureRecognizer(this);
    m_coverPan->attach(m_cover);
    m_coverTap = new TapGestureRecognizer(this);
    m_coverTap->attach(m_cover);
    m_drawerPan = new PanGestureRecognizer(this);
    m_drawerPan->attach(m_drawerContainer);
    for (GestureRecognizer* r :
        { static_cast<GestureRecognizer*>(m_centerPan), static_cast<GestureRecognizer*>(m_coverPan),
            static_cast<GestureRecognizer*>(m_coverTap), static_cast<GestureRecognizer*>(m_drawerPan) })
        r->setDelegate(m_rules.get());
    for (PanGestureRecognizer* pan : { m_centerPan, m_coverPan, m_drawerPan })
        connect(pan, &GestureRecognizer::triggered, this, [this, pan] { panned(pan); });
    connect(m_coverTap, &GestureRecognizer::triggered, this, [this] { coverTapped(); });

    if (leftDrawer) {
        addChildViewController(leftDrawer);
        // Reparenting into the container lets hiding the container hide the drawer screen too.
        leftDrawer->setParent(m_drawerContainer);
    }
    // This can reach resizeEvent() before a centre is set, which is why that method checks
    // m_center.
    resize(MainScreen::main().bounds());
    setCenterViewController(center);
}

DrawerController::~DrawerController()
{
    // m_rules is destroyed as soon as this body ends, so the recognizers must let go of it first
    // or they could be left with a dangling delegate.
    for (GestureRecognizer* r :
        { static_cast<GestureRecognizer*>(m_centerPan), static_cast<GestureRecognizer*>(m_coverPan),
            static_cast<GestureRecognizer*>(m_coverTap), static_cast<GestureRecognizer*>(m_drawerPan) })
        r->setDelegate(nullptr);
}

// Swaps the centre screen without moving the drawer. The new screen is in place before the old one
// is discarded, and either may be null.
void DrawerController::setCenterViewController(ViewController* center)
{
    ViewController* old = m_center;
    if (old == center)
        return;
    const bool visible = onScreen();
    m_center = center;
    if (center) {
        addChildViewController(center);
        center->setParent(m_centerContainer);
        center->loadViewIfNeeded();
        center->setGeometry(m_centerContainer->rect());
        center->show();
        // The new child would otherwise lie above the cover and take its touches while the drawer
        // is open.
        m_cover->raise();
    }
    // Both transitions begin before either ends, old screen first. Off screen, neither screen is
    // told anything.
    if (visible) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (center)
            center->beginAppearanceTransition(true, false);
        if (old)
            old->endAppearanceTransition();
        if (center)
            center->endAppearanceTransition();
    }
    if (old)
        old->discard();
}

void DrawerController::setMaximumLeftDrawerWidth(int width)
{
    m_maxLeftWidth = width;
    // resizeEvent() doesn't read its argument, so null is fine here; the call gives the drawer its
    // new width.
    resizeEvent(nullptr);
    if (m_open)
        placeCenter(width);
}

void DrawerController::setShowsShadow(bool shows)
{
    m_showsShadow = shows;
    placeCenter(visibleLeftDrawerWidth());
}

int DrawerController::visibleLeftDrawerWidth() const
{
    return m_centerContainer->x();
}

qint64 DrawerController::animationDurationMs(int distance) const
{
    // The default 280 points at 840 points per second take 333 ms. The absolute value makes
    // closing, a negative distance, last as long as opening.
    return qint64(std::lround(std::abs(distance) / kAnimationVelocity * 1000.0));
}

bool DrawerController::onScreen() const
{
    return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

void DrawerController::openLeftDrawer(bool animated, std::function<void()> completion)
{
    settle(true, animated, std::move(completion));
}

void DrawerController::closeDrawer(bool animated, std::function<void()> completion)
{
    settle(false, animated, std::move(completion));
}

void DrawerController::toggleLeftDrawer(bool animated, std::function<void()> completion)
{
    settle(!m_open, animated, std::move(completion));
}

// Brings the drawer screen up before any of it is uncovered. The m_drawerShown check lets both the
// start of a drag and the settle() that follows call this, while the appearance begins just once.
void DrawerController::prepareDrawer()
{
    if (m_drawerShown || !m_left)
        return;
    m_drawerShown = true;
    m_left->loadViewIfNeeded();
    m_drawerContainer->show();
    m_left->show();
    if (onScreen())
        m_left->beginAppearanceTransition(true, true);
}

// Takes the centre from wherever it stands to fully open or closed, so a half-finished drag or
// animation continues without a jump.
void DrawerController::settle(bool open, bool animated, std::function<void()> completion)
{
    // A running animation would go on moving the centre against the new one, so it is stopped
    // before the start position is read.
    if (m_animation) {
        Animation::stop(m_animation);
        m_animation = 0;
    }
    if (open && !m_left)
        return;
    if (open)
        prepareDrawer();
    else if (m_drawerShown && m_left && onScreen())
        m_left->beginAppearanceTransition(false, animated);
    m_open = open;
    const int from = visibleLeftDrawerWidth();
    const int to = open ? m_maxLeftWidth : 0;
    QPointer<DrawerController> self(this);
    m_animation = Animation::run(
        this, animated ? animationDurationMs(to - from) : 0,
        [this, from, to](double p) { placeCenter(int(std::lround(from + (to - from) * p))); },
        [self, open, completion = std::move(completion)] {
            if (!self)
                return;
            self->m_animation = 0;
            // The drawer is hidden only now, because it stays partly visible during the whole
            // closing slide.
            if (!open) {
                self->m_drawerContainer->hide();
                self->m_drawerShown = false;
            }
            if (self->m_left && self->onScreen())
                self->m_left->endAppearanceTransition();
            // The caller's completion runs last, when the flags and the drawer's appearance are
            // already up to date.
            if (completion)
                completion();
        });
}

void DrawerController::placeCenter(int x)
{
    m_centerContainer->move(x, 0);
    m_cover->setGeometry(m_centerContainer->rect());
    // The cover shows as soon as the centre has moved at all, and also while m_open is set at x 0,
    // as when an opening animation starts.
    m_cover->setVisible(x > 0 || m_open);
    m_cover->raise();
    // The strip ends where the centre begins: at x 280 it spans 272 to 280. Raising the shadow and
    // then the centre leaves the drawer lowest.
    m_shadow->setGeometry(x - kShadowWidth, 0, kShadowWidth, height());
    m_shadow->setVisible(m_showsShadow && x > 0);
    m_shadow->raise();
    m_centerContainer->raise();
}

void DrawerController::panned(PanGestureRecognizer* pan)
{
    const auto state = pan->state();
    if (state == GestureRecognizer::State::Began) {
        if (m_animation) {
            Animation::stop(m_animation);
            m_animation = 0;
        }
        // The drag counts from the current position, so catching a moving drawer doesn't make it
        // jump to the finger.
        m_panStartX = visibleLeftDrawerWidth();
        prepareDrawer();
        return;
    }
    const int x = std::clamp(int(std::lround(m_panStartX + pan->translationInView(this).x())), 0, m_maxLeftWidth);
    if (state == GestureRecognizer::State::Changed) {
        placeCenter(x);
        return;
    }
    if (state != GestureRecognizer::State::Ended && state != GestureRecognizer::State::Cancelled)
        return;
    const qreal vx = pan->velocityInView(this).x();
    // Any sideways speed at release decides by its direction; position counts only at zero speed.
    // With a width of 280, 141 opens and 140 closes.
    bool open = x > m_maxLeftWidth / 2;
    if (vx > 0)
        open = true;
    else if (vx < 0)
        open = false;
    settle(open, true, {});
}

void DrawerController::coverTapped()
{
    if (m_coverTap->state() == GestureRecognizer::Recognized)
        closeDrawer(true);
}

bool DrawerController::inCenterNavigationBar(const QPoint& pointInThis) const
{
    // Without a navigation controller in the centre, or with its bar hidden, no point is in the
    // bar, so the navigation bar masks match nothing.
    auto* nav = qobject_cast<NavigationController*>(m_center.data());
    if (!nav || nav->isNavigationBarHidden())
        return false;
    const QPoint p = pointInThis - m_centerContainer->pos();
    return p.y() >= 0 && p.y() < NavigationBar::kHeight && p.x() >= 0 && p.x() < m_centerContainer->width();
}

QList<ViewController*> DrawerController::childViewControllersForAppearance() const
{
    QList<ViewController*> out;
    if (m_center)
        out.push_back(m_center);
    // The drawer screen counts as a child for appearance only while it is uncovered, even partly.
    if (m_left && m_drawerShown)
        out.push_back(m_left);
    return out;
}

void DrawerController::resizeEvent(QResizeEvent*)
{
    m_drawerContainer->setGeometry(0, 0, m_maxLeftWidth, height());
    if (m_left)
        m_left->setGeometry(m_drawerContainer->rect());
    m_centerContainer->resize(size());
    if (m_center)
        m_center->setGeometry(m_centerContainer->rect());
    // An open drawer moves to its full width, while a closed one keeps its current x, so a resize
    // during an opening drag doesn't throw the centre back.
    placeCenter(m_open ? m_maxLeftWidth : visibleLeftDrawerWidth());
}

} // namespace platform
