#pragma once

#include "Platform/kits/MeetingKit.h"

#include <QList>

namespace fakes {

// The meeting kit of the tests: records the life-cycle events it is told.
class MeetingKitFake final : public platform::MeetingKit {
public:
    void applicationEvent(platform::ApplicationEvent event) override { events << event; }

    QList<platform::ApplicationEvent> events;
};

} // namespace fakes
