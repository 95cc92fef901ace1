#pragma once

#include "Platform/kits/ApplicationEvent.h"

#include <memory>

namespace platform {

// The hosted video-meeting service's client kit: it follows the application's life cycle, which a
// running meeting needs (pause its audio and video when the application leaves the front).
class MeetingKit {
public:
    virtual ~MeetingKit() = default;
    // The kit on this machine: records the events it is told.
    static std::shared_ptr<MeetingKit> createDefault();

    virtual void applicationEvent(ApplicationEvent event) = 0;
    void applicationDidBecomeActive() { applicationEvent(ApplicationEvent::DidBecomeActive); }
    void applicationWillResignActive() { applicationEvent(ApplicationEvent::WillResignActive); }
    void applicationDidEnterBackground() { applicationEvent(ApplicationEvent::DidEnterBackground); }
    void applicationWillTerminate() { applicationEvent(ApplicationEvent::WillTerminate); }
};

} // namespace platform
