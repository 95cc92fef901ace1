/*
 * Swaps root screens inside a window of fixed size and keeps a painted status strip above them. A
 * root change puts the new screen in place first, then sends the appearance calls if the window
 * has been made key, and discards the old screen last. A timed transition is the same swap hidden
 * under a picture of the earlier contents, whose opacity falls to zero. The window registers with
 * OverlayHost when it is built and withdraws when it is destroyed.
 */
#include "Platform/ui/AppWindow.h"

#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/Palette.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {

// The status strip: signal dots on the left and the battery on the right, in the style's colour,
// over whatever the screen shows there. It takes no touches.
class StatusStrip final : public QWidget {
public:
    explicit StatusStrip(AppWindow* window)
        : QWidget(window)
        , m_window(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_window->statusBarStyle() == AppWindow::StatusBarStyle::Light ? platform::palette::kWhite
                                                                                          : platform::palette::kBlack;
        const qreal mid = height() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(9.5 + i * 6.5, mid), 2.75, 2.75);
        // At width 375 and height 20 the body spans x 341.5 to 365.5 and y 4.5 to 15.5; the half
        // coordinates let the one-unit outline fall on whole pixels.
        const QRectF battery(width() - 33.5, mid - 5.5, 24, 11);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1));
        p.drawRoundedRect(battery, 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(battery.adjusted(2, 2, -2, -2), 1.2, 1.2);
        p.drawRoundedRect(QRectF(battery.right() + 1, mid - 2, 1.8, 4), 0.8, 0.8);
    }

private:
    AppWindow* m_window;
};

} // namespace

AppWindow::AppWindow(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_StyledBackground, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::palette::kBlack);
    setPalette(pal);
    setAutoFillBackground(true);
    m_statusBar = new StatusStrip(this);
    m_statusBar->setGeometry(0, 0, kWidth, kStatusBarHeight);
    OverlayHost::setWindow(this);
}

AppWindow::~AppWindow()
{
    // This runs before QWidget deletes its children. A root that was deleted earlier reads as null
    // through the QPointer.
    if (m_root && m_root->retainCount() > 0)
        m_root->discard();
    // Another window may have registered since, so only this window's own registration is cleared.
    if (OverlayHost::window() == this)
        OverlayHost::setWindow(nullptr);
}

void AppWindow::setRootViewController(ViewController* controller)
{
    ViewController* old = m_root;
    // Setting the current root again must stop here, or the discard at the end would hit the
    // screen still in use.
    if (old == controller)
        return;
    m_root = controller;
    if (controller) {
        // Qt hides a widget when its parent changes, so show() has to follow. lower() then puts
        // the new root beneath the window's other children.
        controller->setParent(this);
        controller->loadViewIfNeeded();
        controller->setGeometry(rect());
        controller->show();
        controller->lower();
    }
    // Both begin calls come before either end call. Before makeKeyAndVisible() nothing is sent
    // here; that method sends the pair for whichever root is set by then.
    if (m_keyAndVisible) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (controller)
            controller->beginAppearanceTransition(true, false);
        if (old)
            old->endAppearanceTransition();
        if (controller)
            controller->endAppearanceTransition();
    }
    // The old root goes only now because the appearance calls above still use it.
    if (old)
        old->discard();
    m_statusBar->setVisible(!controller || !controller->prefersStatusBarHidden());
    keepStatusBarOnTop();
}

void AppWindow::transitionToRootViewController(ViewController* controller, qint64 durationMs)
{
    // A cover left from an unfinished transition would show up in the new picture. It is also the
    // context of its animation, so deleting it ends that animation before the fade effect it owns
    // could be touched again.
    if (m_cover)
        delete m_cover;
    // The picture must be taken before the swap, while the old root is still shown.
    const QPixmap before = grab(rect());
    setRootViewController(controller);
    auto* cover = new QLabel(this);
    cover->setGeometry(rect());
    cover->setPixmap(before);
    auto* fade = new QGraphicsOpacityEffect(cover);
    fade->setOpacity(1);
    cover->setGraphicsEffect(fade);
    cover->show();
    // The swap has just raised the status strip, so the cover is raised over it; the picture
    // already contains the strip as it was.
    cover->raise();
    m_cover = cover;
    // Progress is linear: 75 ms into a 300 ms transition the opacity is 0.75. Deleting the cover
    // at the end also resets m_cover, which is a QPointer.
    Animation::run(
        cover, durationMs, [fade](double t) { fade->setOpacity(1 - t); }, [cover] { cover->deleteLater(); }, true);
}

void AppWindow::makeKeyAndVisible()
{
    show();
    // Later calls only show the window again; the root gets its appearance pair from here once.
    if (m_keyAndVisible)
        return;
    m_keyAndVisible = true;
    if (m_root) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void AppWindow::setStatusBarStyle(StatusBarStyle style)
{
    m_style = style;
    m_statusBar->update();
}

void AppWindow::keepStatusBarOnTop()
{
    m_statusBar->raise();
}

void AppWindow::resizeEvent(QResizeEvent* event)
{
    if (m_root)
        m_root->setGeometry(rect());
    m_statusBar->setGeometry(0, 0, width(), kStatusBarHeight);
    QWidget::resizeEvent(event);
}

} // namespace platform
