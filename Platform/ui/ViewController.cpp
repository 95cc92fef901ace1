/*
 * Runs a screen's life: loading its view on first use, its place in the parent and child tree,
 * modal presentation, and the appearance callbacks. An appearance change is a begin call followed
 * by an end call, each passed on to the children. Presenting and dismissing both slide a view
 * through runTransition(), which holds at most one pending transition per controller;
 * finishTransition() completes it at once, so a new change starts from settled links. discard()
 * takes a controller out of the tree, and retain() and release() decide when it is then deleted.
 */
#include "Platform/ui/ViewController.h"

#include "Platform/ui/AppWindow.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"

#include <QApplication>

namespace platform {

ViewController::ViewController(QWidget* parent)
    : QWidget(parent)
{
}

// A running transition needs no stopping here: animations and timers tied to this object do not run
// once it is gone (and stopping by id after the scheduler was replaced could hit another's timer).
ViewController::~ViewController()
{
    // A retained child leaves with a discard instead of going down with this widget; the others go
    // with it, as Qt children.
    const auto children = m_children;
    // The loop walks a copy, and each child's parent link is cut before discard(), so
    // removeFromParentViewController() finds no parent there and does not reach back into this
    // list.
    m_children.clear();
    for (const auto& child : children) {
        if (!child)
            continue;
        child->m_parent = nullptr;
        if (child->m_retainCount > 0)
            child->discard();
    }
    if (m_presented) {
        m_presented->m_presenting = nullptr;
        m_presented->discard();
    }
    if (m_parent)
        m_parent->m_children.removeAll(this);
}

QWidget* ViewController::view()
{
    loadViewIfNeeded();
    return this;
}

void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    // Set before the hooks run, so a call to view() from inside loadView() or viewDidLoad()
    // returns instead of loading again.
    m_viewLoaded = true;
    loadView();
    viewDidLoad();
    // Qt leaves widgets made inside an already visible parent hidden; the phone shows a view's
    // subviews unless they were hidden on purpose.
    if (isVisible()) {
        const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children)
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
    }
}

void ViewController::setTitle(const QString& title)
{
    m_title = title;
    // The navigation item is updated before the signal, so listeners find the new title in both
    // places.
    navigationItem()->setTitle(title);
    emit titleChanged(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

QList<ViewController*> ViewController::childViewControllers() const
{
    QList<ViewController*> out;
    for (const auto& c : m_children)
        if (c)
            out.push_back(c);
    return out;
}

void ViewController::addChildViewController(ViewController* child)
{
    if (!child || child == this)
        return;
    // Leaving the old parent first keeps a controller in one child list at a time. Only the
    // controller links change here; placing the widget is up to the caller.
    if (child->m_parent && child->m_parent != this)
        child->removeFromParentViewController();
    child->m_parent = this;
    // A retained controller that was discarded can be added again; with the flag cleared, a later
    // release() does not delete it.
    child->m_discarded = false;
    if (!m_children.contains(child))
        m_children.push_back(child);
}

void ViewController::removeFromParentViewController()
{
    if (m_parent)
        m_parent->m_children.removeAll(this);
    m_parent = nullptr;
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller asked for its own gets the one
    // around it, or null. The nearest match wins.
    for (ViewController* c = m_parent; c; c = c->m_parent)
        if (auto* n = qobject_cast<NavigationController*>(c))
            return n;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* c = m_parent; c; c = c->m_parent)
        if (auto* t = qobject_cast<TabBarController*>(c))
            return t;
    return nullptr;
}

DrawerController* ViewController::drawerController() const
{
    for (ViewController* c = m_parent; c; c = c->m_parent)
        if (auto* d = qobject_cast<DrawerController*>(c))
            return d;
    return nullptr;
}

// Climbs to the outermost parent, then follows the presented links to the end. If a child's root
// has presented A, and A has presented B, the result is B.
ViewController* ViewController::presentationRoot()
{
    ViewController* root = this;
    while (root->m_parent)
        root = root->m_parent;
    while (root->m_presented)
        root = root->m_presented;
    return root;
}

ViewController* ViewController::presentingViewController() const
{
    // Only the outermost presented controller holds the link, so a child inside it finds the
    // presenter through its ancestors.
    for (const ViewController* c = this; c; c = c->m_parent)
        if (c->m_presenting)
            return c->m_presenting;
    return nullptr;
}

void ViewController::presentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller == this)
        return;
    ViewController* presenter = presentationRoot();
    presenter->finishTransition();
    // Looked up again because finishing a transition runs its completion, which may itself present
    // or dismiss something.
    presenter = presentationRoot();
    // A presenter without a parent widget becomes the host itself. The new view is then its child,
    // which is why the presenter is not hidden at the end in that case.
    QWidget* host = presenter->parentWidget() ? presenter->window() : presenter;
    const bool onScreen
        = presenter->m_appearance == Appearance::Appeared || presenter->m_appearance == Appearance::Appearing;

    presenter->m_presented = controller;
    // Linked before the view loads, so viewDidLoad() can already ask for
    // presentingViewController().
    controller->m_presenting = presenter;
    controller->m_discarded = false;
    controller->setParent(host);
    controller->loadViewIfNeeded();
    const QRect full = host->rect();
    // An animated view starts one full height below. With a height of 480 it is at 480 first, at
    // 360 when t is 0.25, and at 0 at the end.
    controller->setGeometry(full.translated(0, animated ? full.height() : 0));
    // setParent() hides a widget, so it has to be shown again.
    controller->show();
    controller->raise();
    if (auto* window = qobject_cast<AppWindow*>(host))
        window->keepStatusBarOnTop();

    // Appearance callbacks are sent only when the presenter is on screen or on its way there; the
    // presenter's disappearance comes before the new controller's appearance.
    if (onScreen) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // Either controller may be deleted while the animation runs, so the callbacks hold guarded
    // pointers.
    QPointer<ViewController> presented(controller);
    QPointer<ViewController> from(presenter);
    const bool hidePresenter = host != presenter;
    presenter->runTransition(
        animated, kModalDurationMs,
        [presented, full](double t) {
            if (presented)
                presented->move(0, int(std::lround(full.height() * (1.0 - t))));
        },
        [presented, from, onScreen, hidePresenter, completion = std::move(completion)] {
            if (presented)
                presented->move(0, 0);
            if (from && hidePresenter)
                from->hide();
            if (onScreen) {
                if (from)
                    from->endAppearanceTransition();
                if (presented)
                    presented->endAppearanceTransition();
            }
            if (completion)
                completion();
        });
}

// Something presented by a controller goes before the controller itself. Where A presented B and B
// presented C, calling this on A removes both, while calling it on B or C removes only C. The
// completion is not run when nothing is presented along the way up.
void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    for (ViewController* c = this; c; c = c->m_parent) {
        if (c->m_presented) {
            c->dismissPresented(animated, std::move(completion));
            return;
        }
        if (c->m_presenting) {
            c->m_presenting->dismissPresented(animated, std::move(completion));
            return;
        }
    }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    if (!m_presented)
        return;
    // Everything presented on top of this controller goes; only the visible one animates.
    QList<QPointer<ViewController>> chain;
    for (ViewController* p = m_presented; p; p = p->m_presented)
        chain.push_back(p);
    // Settles pending slides along the chain first, so their end callbacks do not arrive in the
    // middle of the dismissal. Their completions may delete controllers, hence the null checks.
    for (const auto& p : chain)
        if (p)
            p->finishTransition();
    finishTransition();
    ViewController* top = chain.last();
    const bool onScreen = top->m_appearance == Appearance::Appeared || top->m_appearance == Appearance::Appearing;
    // Presenting may have hidden this controller, and it must be visible behind the view that
    // slides away.
    show();
    if (onScreen) {
        top->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }
    // Cutting these links now makes presentationRoot() stop here during the slide. It also keeps
    // discard() from passing along the chain, so the loop at the end handles the controllers one
    // by one.
    m_presented = nullptr;
    for (const auto& p : chain)
        if (p)
            p->m_presented = nullptr;
    QPointer<ViewController> self(this);
    QPointer<ViewController> leaving(top);
    const int height = top->height();
    runTransition(
        animated, kModalDurationMs,
        [leaving, height](double t) {
            if (leaving)
                leaving->move(0, int(std::lround(height * t)));
        },
        [self, leaving, chain, onScreen, completion = std::move(completion)] {
            if (onScreen) {
                if (leaving)
                    leaving->endAppearanceTransition();
                if (self)
                    self->endAppearanceTransition();
            }
            for (const auto& p : chain) {
                if (p) {
                    p->m_presenting = nullptr;
                    p->discard();
                }
            }
            if (completion)
                completion();
        });
}

void ViewController::setExtendsUnderTopBar(bool extends)
{
    if (m_extendsUnderTopBar == extends)
        return;
    m_extendsUnderTopBar = extends;
    emit layoutChanged();
}

void ViewController::endEditing()
{
    QWidget* focused = QApplication::focusWidget();
    // isAncestorOf() does not count the widget itself, so focus on this controller is tested
    // separately.
    if (focused && (focused == this || isAncestorOf(focused)))
        focused->clearFocus();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // A repeated call does nothing, but a change of direction is accepted: a controller still
        // appearing can go straight to disappearing without viewDidAppear().
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing)
            return;
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
        // Kept for endAppearanceTransition(), which has no argument to tell it whether the change
        // was animated.
        m_transitionAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing)
            return;
        m_appearance = Appearance::Disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    const auto children = childViewControllersForAppearance();
    for (ViewController* child : children) {
        QPointer<ViewController> c(child);
        if (c)
            c->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    bool appearing;
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        appearing = true;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        appearing = false;
        viewDidDisappear(m_transitionAnimated);
    } else {
        // No begin call is pending, so there is nothing to end and the children are not told
        // either.
        return;
    }
    const auto children = childViewControllersForAppearance();
    for (ViewController* child : children) {
        QPointer<ViewController> c(child);
        if (!c)
            continue;
        // A child that joined while this one was on its way in has not been told yet.
        const Appearance expected = appearing ? Appearance::Appearing : Appearance::Disappearing;
        if (c->m_appearance != expected)
            c->beginAppearanceTransition(appearing, m_transitionAnimated);
        // Checked again because the callbacks in the begin call may have deleted the child.
        if (c)
            c->endAppearanceTransition();
    }
}

void ViewController::retain()
{
    ++m_retainCount;
}

void ViewController::release()
{
    if (m_retainCount <= 0)
        return;
    // Reaching zero deletes only a controller that was already discarded; one still in use stays.
    // After retain(), discard(), release(), the deletion is scheduled by the release().
    if (--m_retainCount == 0 && m_discarded)
        deleteLater();
}

void ViewController::discard()
{
    if (m_discarded)
        return;
    finishTransition();
    m_discarded = true;
    if (m_presented) {
        m_presented->m_presenting = nullptr;
        m_presented->discard();
        m_presented = nullptr;
    }
    removeFromParentViewController();
    hide();
    // Off the host's widget tree, a retained controller is not destroyed along with the host.
    setParent(nullptr);
    if (m_retainCount == 0)
        deleteLater();
}

void ViewController::finishTransition()
{
    // A stored done callback is the mark of a pending transition.
    if (!m_transitionDone)
        return;
    if (m_transitionAnimation)
        Animation::stop(m_transitionAnimation);
    m_transitionAnimation = 0;
    // Moved out and cleared before either is called, because done may start a new transition or
    // call this again, and must not find the old callbacks.
    auto step = std::move(m_transitionStep);
    auto done = std::move(m_transitionDone);
    m_transitionStep = nullptr;
    m_transitionDone = nullptr;
    // Puts the view at its final position, as if the animation had run to its end.
    if (step)
        step(1.0);
    done();
}

void ViewController::runTransition(
    bool animated, qint64 durationMs, std::function<void(double)> step, std::function<void()> done)
{
    finishTransition();
    // Without animation, both callbacks run before this method returns.
    if (!animated) {
        if (step)
            step(1.0);
        if (done)
            done();
        return;
    }
    m_transitionStep = step;
    // An empty done is replaced by one that does nothing, since an empty m_transitionDone would
    // read as no transition at all.
    m_transitionDone = done ? std::move(done) : [] {};
    QPointer<ViewController> self(this);
    m_transitionAnimation = Animation::run(this, durationMs, std::move(step), [self] {
        if (!self || !self->m_transitionDone)
            return;
        self->m_transitionAnimation = 0;
        self->m_transitionStep = nullptr;
        auto done = std::move(self->m_transitionDone);
        self->m_transitionDone = nullptr;
        done();
    });
}

// This and the hooks below are empty defaults. loadView() and then viewDidLoad() run once; the
// appearance hooks run at each change.
void ViewController::loadView() { }

void ViewController::viewDidLoad() { }

void ViewController::viewWillAppear(bool) { }

void ViewController::viewDidAppear(bool) { }

void ViewController::viewWillDisappear(bool) { }

void ViewController::viewDidDisappear(bool) { }

// Both appearance calls are passed on to exactly the controllers listed here, by default every
// child still alive.
QList<ViewController*> ViewController::childViewControllersForAppearance() const
{
    return childViewControllers();
}

} // namespace platform
