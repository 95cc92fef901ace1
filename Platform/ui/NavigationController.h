#pragma once

#include "Platform/ui/GestureRecognizer.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/ViewController.h"

namespace platform {

class NavigationController;
class PanGestureRecognizer;

// Told before and after a screen becomes the top of a navigation stack.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(
        NavigationController* navigationController, ViewController* controller, bool animated);
    virtual void didShowViewController(
        NavigationController* navigationController, ViewController* controller, bool animated);
};

// The phone's navigation stack: screens pushed from the right over 0.3 seconds and popped back, under
// a navigation bar that shows the top screen's item. Push and the pops are virtual so that a
// subclass can keep its own bookkeeping around them.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    static constexpr qint64 kPushDurationMs = 300;
    // How far the screen underneath moves while the top one slides (the phone's parallax).
    static constexpr double kUnderlapFactor = 1.0 / 3.0;

    explicit NavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);
    ~NavigationController() override;

    virtual void pushViewController(ViewController* controller, bool animated);
    virtual ViewController* popViewController(bool animated);
    virtual QList<ViewController*> popToViewController(ViewController* controller, bool animated);
    virtual QList<ViewController*> popToRootViewController(bool animated);
    virtual void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);

    QList<ViewController*> viewControllers() const;
    int count() const { return int(m_stack.size()); }
    ViewController* topViewController() const;
    // The top screen, or what it presents.
    ViewController* visibleViewController() const;

    NavigationBar* navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The view that holds the screens' views.
    QWidget* controllerWrapperView() const { return m_wrapper; }

    // The platform's own swipe from the left edge that pops the top screen; on by default.
    PanGestureRecognizer* interactivePopGestureRecognizer() const { return m_edgePan; }

    NavigationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NavigationControllerDelegate* delegate) { m_delegate = delegate; }

    // Where a screen's view lies inside the wrapper.
    QRect frameFor(const ViewController* controller) const;

protected:
    QList<ViewController*> childViewControllersForAppearance() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Direction { Push, Pop };
    void adopt(ViewController* controller);
    void transition(ViewController* from, ViewController* to, Direction direction, bool animated,
        const QList<ViewController*>& dropped);
    void updateBar();
    void updateBottomBar();
    void layoutTop();
    void edgePan();
    bool onScreen() const;

    class EdgePanRules;
    QList<QPointer<ViewController>> m_stack;
    QWidget* m_wrapper = nullptr;
    NavigationBar* m_bar = nullptr;
    bool m_barHidden = false;
    NavigationControllerDelegate* m_delegate = nullptr;
    PanGestureRecognizer* m_edgePan = nullptr;
    std::unique_ptr<EdgePanRules> m_edgeRules;
    QPointer<ViewController> m_edgeBelow;
    Animation::Id m_edgeAnimation = 0;
};

} // namespace platform
