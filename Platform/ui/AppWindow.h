#pragma once

#include "Platform/ui/ViewController.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// The phone's window: 375 × 667 points with the 20-point status strip at the top. It holds the root
// screen, the screens presented over it and the window-wide overlays (it registers itself as their
// host).
class AppWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 375;
    static constexpr int kHeight = 667;
    static constexpr int kStatusBarHeight = 20;
    enum class StatusBarStyle { Default, Light };

    explicit AppWindow(QWidget* parent = nullptr);
    ~AppWindow() override;

    ViewController* rootViewController() const { return m_root; }
    // The old root goes (with whatever it presents); the new one appears if the window is up.
    void setRootViewController(ViewController* controller);
    // The same, with the old root's picture fading out over the new root for the duration (a
    // cross-dissolve on the scheduler); touches wait until it is over.
    void transitionToRootViewController(ViewController* controller, qint64 durationMs);
    // The picture of the old root while a transition runs.
    QWidget* transitionCover() const { return m_cover; }
    // Shows the window and lets the root screen appear.
    void makeKeyAndVisible();
    bool isKeyAndVisible() const { return m_keyAndVisible; }

    QWidget* statusBar() const { return m_statusBar; }
    StatusBarStyle statusBarStyle() const { return m_style; }
    void setStatusBarStyle(StatusBarStyle style);
    // The strip stays above the screens presented over the root.
    void keepStatusBarOnTop();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ViewController> m_root;
    QWidget* m_statusBar = nullptr;
    QPointer<QWidget> m_cover;
    StatusBarStyle m_style = StatusBarStyle::Light;
    bool m_keyAndVisible = false;
};

} // namespace platform
