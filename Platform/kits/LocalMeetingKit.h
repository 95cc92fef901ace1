#pragma once

#include "Platform/kits/MeetingKit.h"

#include <QList>

namespace platform {

// The meeting kit on this machine. With no meeting running, the application's state is all it has:
// it keeps whether the application is in front and the events it was told.
class LocalMeetingKit final : public MeetingKit {
public:
    void applicationEvent(ApplicationEvent event) override;

    bool isApplicationActive() const { return m_active; }
    QList<ApplicationEvent> recordedEvents() const { return m_events; }

private:
    bool m_active = false;
    QList<ApplicationEvent> m_events;
};

} // namespace platform
