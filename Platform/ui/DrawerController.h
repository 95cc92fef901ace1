#pragma once

#include "Platform/ui/GestureRecognizer.h"
#include "Platform/ui/ViewController.h"

namespace platform {

class PanGestureRecognizer;
class TapGestureRecognizer;

// The side-drawer container: a centre screen that slides right to uncover a left drawer screen
// beneath it. Which gestures open and close the drawer is set by masks; screens can always open and
// close it themselves.
class DrawerController : public ViewController {
    Q_OBJECT
public:
    enum OpenGesture {
        OpenNone = 0,
        OpenPanningNavigationBar = 1,
        OpenPanningCenterView = 2,
        OpenBezelPanningCenterView = 4,
        OpenAll = 7,
    };
    enum CloseGesture {
        CloseNone = 0,
        ClosePanningNavigationBar = 1,
        ClosePanningCenterView = 2,
        CloseBezelPanningCenterView = 4,
        CloseTapNavigationBar = 8,
        CloseTapCenterView = 16,
        ClosePanningDrawerView = 32,
        CloseAll = 63,
    };
    // The drawer moves at this speed, so a wider drawer takes longer.
    static constexpr double kAnimationVelocity = 840.0; // points per second
    static constexpr int kBezelWidth = 20;
    static constexpr int kShadowWidth = 8;

    DrawerController(ViewController* center, ViewController* leftDrawer, QWidget* parent = nullptr);
    ~DrawerController() override;

    ViewController* centerViewController() const { return m_center; }
    void setCenterViewController(ViewController* center);
    ViewController* leftDrawerViewController() const { return m_left; }

    int maximumLeftDrawerWidth() const { return m_maxLeftWidth; }
    void setMaximumLeftDrawerWidth(int width);
    int openDrawerGestureModeMask() const { return m_openMask; }
    void setOpenDrawerGestureModeMask(int mask) { m_openMask = mask; }
    int closeDrawerGestureModeMask() const { return m_closeMask; }
    void setCloseDrawerGestureModeMask(int mask) { m_closeMask = mask; }
    bool showsShadow() const { return m_showsShadow; }
    void setShowsShadow(bool shows);

    bool isLeftDrawerOpen() const { return m_open; }
    // How far the centre has slid to the right, in points.
    int visibleLeftDrawerWidth() const;

    void openLeftDrawer(bool animated, std::function<void()> completion = {});
    void closeDrawer(bool animated, std::function<void()> completion = {});
    void toggleLeftDrawer(bool animated, std::function<void()> completion = {});

    qint64 animationDurationMs(int distance) const;

protected:
    QList<ViewController*> childViewControllersForAppearance() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Rules;
    void placeCenter(int x);
    void prepareDrawer();
    void settle(bool open, bool animated, std::function<void()> completion);
    void panned(PanGestureRecognizer* pan);
    void coverTapped();
    bool inCenterNavigationBar(const QPoint& pointInThis) const;
    bool onScreen() const;

    QPointer<ViewController> m_center;
    QPointer<ViewController> m_left;
    QWidget* m_drawerContainer = nullptr;
    QWidget* m_centerContainer = nullptr;
    QWidget* m_cover = nullptr;
    QWidget* m_shadow = nullptr;
    int m_maxLeftWidth = 280;
    int m_openMask = OpenNone;
    int m_closeMask = CloseNone;
    bool m_showsShadow = true;
    bool m_open = false;
    bool m_drawerShown = false;
    int m_panStartX = 0;
    Animation::Id m_animation = 0;
    std::unique_ptr<Rules> m_rules;
    PanGestureRecognizer* m_centerPan = nullptr;
    PanGestureRecognizer* m_coverPan = nullptr;
    PanGestureRecognizer* m_drawerPan = nullptr;
    TapGestureRecognizer* m_coverTap = nullptr;
};

} // namespace platform
