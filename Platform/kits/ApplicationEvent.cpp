/*
 * Translates life-cycle events to and from their notification names and short log texts. One
 * constant table feeds each direction, so a lookup is a short linear search and the event list is
 * built from the same rows.
 */
#include "Platform/kits/ApplicationEvent.h"

namespace platform {

namespace {
struct EventName {
    ApplicationEvent event;
    const char* notification;
    const char* text;
};

// Every enumerator needs a row here, and the row order is the order allApplicationEvents promises.
constexpr EventName kNames[] = {
    { ApplicationEvent::DidFinishLaunching, kApplicationDidFinishLaunchingNotification, "DidFinishLaunching" },
    { ApplicationEvent::DidEnterBackground, kApplicationDidEnterBackgroundNotification, "DidEnterBackground" },
    { ApplicationEvent::WillEnterForeground, kApplicationWillEnterForegroundNotification, "WillEnterForeground" },
    { ApplicationEvent::DidBecomeActive, kApplicationDidBecomeActiveNotification, "DidBecomeActive" },
    { ApplicationEvent::WillResignActive, kApplicationWillResignActiveNotification, "WillResignActive" },
    { ApplicationEvent::DidReceiveMemoryWarning, kApplicationDidReceiveMemoryWarningNotification,
        "DidReceiveMemoryWarning" },
    { ApplicationEvent::WillTerminate, kApplicationWillTerminateNotification, "WillTerminate" },
    { ApplicationEvent::ProtectedDataWillBecomeUnavailable, kApplicationProtectedDataWillBecomeUnavailable,
        "ProtectedDataWillBecomeUnavailable" },
    { ApplicationEvent::ProtectedDataDidBecomeAvailable, kApplicationProtectedDataDidBecomeAvailable,
        "ProtectedDataDidBecomeAvailable" },
};

// An event without a row would be given the first row's names, so a new enumerator must be added
// to the table as well.
const EventName& entry(ApplicationEvent event)
{
    for (const EventName& n : kNames)
        if (n.event == event)
            return n;
    return kNames[0];
}
} // namespace

const QList<ApplicationEvent>& allApplicationEvents()
{
    // Built on the first call and then shared, so the returned reference stays valid between
    // calls.
    static const QList<ApplicationEvent> all = [] {
        QList<ApplicationEvent> out;
        for (const EventName& n : kNames)
            out << n.event;
        return out;
    }();
    return all;
}

QString notificationName(ApplicationEvent event)
{
    return QString::fromLatin1(entry(event).notification);
}

// Matches the whole name, case included; an unknown name gives nullopt, not the first row that
// entry falls back to.
std::optional<ApplicationEvent> applicationEventForNotification(const QString& name)
{
    for (const EventName& n : kNames)
        if (name == QLatin1String(n.notification))
            return n.event;
    return std::nullopt;
}

QString applicationEventText(ApplicationEvent event)
{
    return QString::fromLatin1(entry(event).text);
}

} // namespace platform
