#pragma once

#include "Platform/Time.h"
#include "Platform/ui/GestureRecognizer.h"
#include "Platform/ui/NavigationController.h"

#include <QPixmap>
#include <QPointer>
#include <QVariantMap>

class BaseNaviViewController;
class BasePanGestureRecognizer;
class QLabel;

// What a screen on top of a BaseNaviViewController may answer or be told about the pan-back; every
// method is optional.
class BaseNaviPanBackDelegate {
public:
    virtual ~BaseNaviPanBackDelegate() = default;
    virtual bool enablePanBack(BaseNaviViewController* panNavigationController);
    virtual void startPanBack(BaseNaviViewController* panNavigationController);
    virtual void finshPanBack(BaseNaviViewController* panNavigationController);
    virtual void resetPanBack(BaseNaviViewController* panNavigationController);
};

// The navigation controller of every tab, of the log-in root and of modally presented stacks: the
// green bar with white bold titles, its own back button on every pushed screen, a screenshot of each
// screen a push covers, and the pan-back: a drag from the left part of the screen that slides the top
// screen away over a parallax picture of the one below. The platform's own edge swipe is off; the
// pan-back recognizer is made ready but attached to no view, so no drag pops a screen.
class BaseNaviViewController : public platform::NavigationController,
                               public platform::NavigationControllerDelegate,
                               public platform::GestureRecognizerDelegate {
    Q_OBJECT
public:
    static constexpr auto kContentImageKey = "contentImageKey";
    static constexpr auto kBarImageKey = "barImageKey";
    static constexpr auto kContentFrameKey = "contentFrameKey";
    static constexpr qint64 kShotDelayAnimatedMs = 350;
    static constexpr qint64 kShotDelayMs = 100;
    static constexpr qint64 kAnimatedFlagMs = 800;
    static constexpr qint64 kFlagMs = 100;
    static constexpr qint64 kPanSettleMs = 300;
    static constexpr double kPanTanLimit = 0.5773502691896256; // tan 30°
    static constexpr int kPanMaxStartX = 220;
    static constexpr int kPanMinStartY = 10;
    static constexpr int kPanEdgeX = 30;

    explicit BaseNaviViewController(ViewController* root = nullptr, QWidget* parent = nullptr);
    ~BaseNaviViewController() override;

    void pushViewController(ViewController* controller, bool animated) override;
    ViewController* popViewController(bool animated) override;
    QList<ViewController*> popToViewController(ViewController* controller, bool animated) override;
    QList<ViewController*> popToRootViewController(bool animated) override;

    void backClick();
    void startAnimated(bool animated);
    void finishedAnimated();
    QPixmap barSnapshot();
    void barTransitionWithAlpha(double alpha);

    bool enablePanBack();
    void startPanBack();
    void finshPanBack();
    void resetPanBack();
    void finshPanBackWithReset(bool reset);
    void cancelOtherGestureRecognizer(platform::GestureRecognizer* other);

    BasePanGestureRecognizer* pan() const { return m_pan; }
    BasePanGestureRecognizer* panGestureRecognizer() const { return m_pan; }
    const QList<QVariantMap>& shotStack() const { return m_shotStack; }
    bool animatedFlag() const { return m_animatedFlag; }
    double showViewOffsetScale() const { return m_showViewOffsetScale; }
    double showViewOffset() const { return m_showViewOffset; }
    QLabel* previousMirrorView() const { return m_previousMirrorView; }
    QWidget* previousOverLayView() const { return m_previousOverLayView; }
    QLabel* previousBarMirrorView() const { return m_previousBarMirrorView; }

    // Navigation delegate: keeps the platform's tab bar removed (the app draws its own).
    void willShowViewController(platform::NavigationController* navigationController,
        platform::ViewController* controller, bool animated) override;

protected:
    void viewDidLoad() override;
    bool shouldBegin(platform::GestureRecognizer* recognizer) override;
    bool shouldRecognizeSimultaneously(
        platform::GestureRecognizer* recognizer, platform::GestureRecognizer* other) override;

private:
    void panned();
    void settlePan(bool cancel);
    BaseNaviPanBackDelegate* visiblePanBackScreen() const;
    void setVeilAlpha(double alpha);

    BasePanGestureRecognizer* m_pan = nullptr;
    QList<QVariantMap> m_shotStack;
    QLabel* m_previousMirrorView = nullptr;
    QWidget* m_previousOverLayView = nullptr;
    QLabel* m_previousBarMirrorView = nullptr;
    bool m_animatedFlag = false;
    platform::Scheduler::TimerId m_finishTimer = 0;
    QPointer<QWidget> m_barBackgroundView;
    QPointer<QWidget> m_barBackIndicatorView;
    double m_showViewOffsetScale = 1.0 / 3.0;
    double m_showViewOffset = 0;
    // Where the pan left things, for the settling animation to start from.
    double m_panProgress = 0;
    QPoint m_mirrorBase;
    platform::Animation::Id m_settleAnimation = 0;
};
