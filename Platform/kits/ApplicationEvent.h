#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace platform {

// The application's life-cycle events that the hosted kits want to hear about. The app posts each
// on the notification centre under its name and forwards it to the kits that follow the life cycle.
enum class ApplicationEvent {
    DidFinishLaunching,
    DidEnterBackground,
    WillEnterForeground,
    DidBecomeActive,
    WillResignActive,
    DidReceiveMemoryWarning,
    WillTerminate,
    ProtectedDataWillBecomeUnavailable,
    ProtectedDataDidBecomeAvailable,
};

inline constexpr auto kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr auto kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr auto kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr auto kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr auto kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr auto kApplicationDidReceiveMemoryWarningNotification
    = "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr auto kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr auto kApplicationProtectedDataWillBecomeUnavailable
    = "UIApplicationProtectedDataWillBecomeUnavailable";
inline constexpr auto kApplicationProtectedDataDidBecomeAvailable = "UIApplicationProtectedDataDidBecomeAvailable";

// All nine, in the order above.
const QList<ApplicationEvent>& allApplicationEvents();
QString notificationName(ApplicationEvent event);
std::optional<ApplicationEvent> applicationEventForNotification(const QString& name);
// A short readable name ("DidEnterBackground") for logs and the kits' records.
QString applicationEventText(ApplicationEvent event);

} // namespace platform
