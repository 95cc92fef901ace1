/*
 * Derives foreground and background from two sources, Qt's application state and the events of the
 * delegate's window, and both end in follow(). That method compares the result with the delegate's
 * own active flag and acts only on a difference, so it may run as often as events arrive. For each
 * step the notification goes out before the delegate's call.
 */
#include "App/DesktopLifeCycle.h"

#include "App/AppDelegate.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/kits/ApplicationEvent.h"
#include "Platform/ui/AppWindow.h"

#include <QEvent>
#include <QGuiApplication>

namespace {
void postLifeCycle(const char* name)
{
    platform::Services::notifications().post(name);
}
} // namespace

DesktopLifeCycle::DesktopLifeCycle(QGuiApplication& app, QObject* parent)
    : QObject(parent)
    , m_state(QGuiApplication::applicationState())
{
    connect(&app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        m_state = state;
        follow();
    });
    // The window's own showing, hiding and minimizing say more than Qt's application state, which
    // only follows the keyboard focus.
    app.installEventFilter(this);
}

DesktopLifeCycle::~DesktopLifeCycle()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool DesktopLifeCycle::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter sits on the application and so sees the events of all its objects; only those of
    // the delegate's window count. The event is then passed on, not consumed.
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) {
        const AppDelegate* delegate = AppDelegate::existing();
        if (delegate && delegate->window() && watched == delegate->window())
            follow();
    }
    return QObject::eventFilter(watched, event);
}

void DesktopLifeCycle::follow()
{
    // existing() makes no delegate, so a late event during shutdown does not bring one back.
    AppDelegate* delegate = AppDelegate::existing();
    if (!delegate)
        return;
    const platform::AppWindow* window = delegate->window();
    const bool appHidden = m_state == Qt::ApplicationHidden || m_state == Qt::ApplicationSuspended;
    // Until the launch hold is over the window is not up yet; the start-up makes the app active then.
    const bool inFront
        = !appHidden && window && window->isKeyAndVisible() && window->isVisible() && !window->isMinimized();
    if (inFront && !delegate->isActive()) {
        // False until the first trip to the background, so the first activation brings no "will
        // enter foreground". Minimizing gives resign and background, restoring then gives
        // foreground and active.
        if (m_wasInBackground) {
            m_wasInBackground = false;
            postLifeCycle(platform::kApplicationWillEnterForegroundNotification);
            delegate->applicationWillEnterForeground();
        }
        postLifeCycle(platform::kApplicationDidBecomeActiveNotification);
        delegate->applicationDidBecomeActive();
    } else if (!inFront && delegate->isActive()) {
        postLifeCycle(platform::kApplicationWillResignActiveNotification);
        delegate->applicationWillResignActive();
        m_wasInBackground = true;
        postLifeCycle(platform::kApplicationDidEnterBackgroundNotification);
        delegate->applicationDidEnterBackground();
    }
}
