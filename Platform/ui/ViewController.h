#pragma once

#include "Platform/ui/Animation.h"
#include "Platform/ui/NavigationItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

class NavigationController;
class TabBarController;
class DrawerController;

// A screen with the phone's view-controller life cycle. The controller is its own view: subclasses
// build their widgets as its children in viewDidLoad. The containers (navigation, tab, drawer, modal
// presentation, the window) call viewWillAppear, viewDidAppear, viewWillDisappear and
// viewDidDisappear in that order as screens come and go; Qt's show and hide events play no part.
//
// Lifetime: a container owns its screens through Qt parents. When it drops one (pop, a new stack, a
// dismissal, its own end) it calls discard(): the screen is hidden, leaves its parent and is deleted,
// unless someone still holds a retain (a request waiting for its answer, see Retained), in which
// case it is deleted at the last release.
class ViewController : public QWidget {
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    static constexpr qint64 kModalDurationMs = 300;

    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return m_viewLoaded; }
    void loadViewIfNeeded();

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    NavigationItem* navigationItem();

    ViewController* parentViewController() const { return m_parent; }
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();

    // The nearest container of that kind up the chain of parents.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    DrawerController* drawerController() const;

    // Full-screen modal presentation: the screen slides up over the whole window. Presenting from a
    // controller that already presents something presents on top of the last presented one.
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // Called on a presented controller (or anything inside it) it goes away; called on a presenter,
    // what it presents goes away (with everything presented on top of that).
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const;

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }
    // Whether the content lies under the navigation bar (the phone's default) or starts below it.
    bool extendsUnderTopBar() const { return m_extendsUnderTopBar; }
    void setExtendsUnderTopBar(bool extends);

    // A root screen that answers yes shows without the window's status strip.
    virtual bool prefersStatusBarHidden() const { return false; }

    // Ends editing in the view: the focused field inside it lets go of the keyboard.
    void endEditing();

    // Appearance transitions, driven by the containers; they reach the children that show with this one.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    Appearance appearance() const { return m_appearance; }
    bool isAppeared() const { return m_appearance == Appearance::Appeared; }

    void retain();
    void release();
    int retainCount() const { return m_retainCount; }
    void discard();
    bool isDiscarded() const { return m_discarded; }

    // Brings a running container transition (push, pop, presentation) to its end at once.
    void finishTransition();

signals:
    void titleChanged(const QString& title);
    void layoutChanged();

protected:
    virtual void loadView();
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    // The children that appear and disappear with this controller; containers narrow it to what shows.
    virtual QList<ViewController*> childViewControllersForAppearance() const;

    // One container transition driven by platform::Animation: `step` receives the progress, `done`
    // runs at the end. A transition still running when the next one starts is finished first.
    void runTransition(bool animated, qint64 durationMs, std::function<void(double)> step, std::function<void()> done);
    bool isInTransition() const { return bool(m_transitionDone); }

private:
    ViewController* presentationRoot();
    void dismissPresented(bool animated, std::function<void()> completion);

    bool m_viewLoaded = false;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_extendsUnderTopBar = true;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
    int m_retainCount = 0;
    bool m_discarded = false;
    Animation::Id m_transitionAnimation = 0;
    std::function<void(double)> m_transitionStep;
    std::function<void()> m_transitionDone;
};

// Keeps a screen alive while it is held (a request waiting for its answer holds its screen). Copies
// share one retain. Gives nullptr if the screen was destroyed all the same (the application ended).
template <class T> class Retained final {
public:
    Retained() = default;
    explicit Retained(T* controller)
        : m_hold(controller ? std::make_shared<Hold>(controller) : nullptr)
    {
    }
    T* get() const { return m_hold && m_hold->controller ? static_cast<T*>(m_hold->controller.data()) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    struct Hold {
        explicit Hold(ViewController* c)
            : controller(c)
        {
            c->retain();
        }
        ~Hold()
        {
            if (controller)
                controller->release();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        QPointer<ViewController> controller;
    };
    std::shared_ptr<Hold> m_hold;
};

} // namespace platform
