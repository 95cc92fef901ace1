#include "Platform/kits/LocalMeetingKit.h"

namespace platform {

void LocalMeetingKit::applicationEvent(ApplicationEvent event)
{
    // Only the last few events are worth keeping: the life cycle repeats for the whole run.
    constexpr qsizetype kKept = 50;
    m_events << event;
    if (m_events.size() > kKept)
        m_events.removeFirst();
    if (event == ApplicationEvent::DidBecomeActive)
        m_active = true;
    else if (event == ApplicationEvent::WillResignActive || event == ApplicationEvent::DidEnterBackground
        || event == ApplicationEvent::WillTerminate)
        m_active = false;
}

} // namespace platform
