#pragma once

#include "Platform/Time.h"

#include <QObject>
#include <functional>

namespace platform {

// A timed animation driven by platform::Scheduler, so tests can jump to its end with virtual time.
// `step` receives the progress from 0 to 1 (eased unless `linear`), the last call exactly 1; `done`
// runs after it. A zero duration runs step(1) and done at once. Nothing runs once `context` is gone.
class Animation final {
public:
    static constexpr qint64 kFrameMs = 16;
    using Id = Scheduler::TimerId;

    static Id run(QObject* context, qint64 durationMs, std::function<void(double)> step,
        std::function<void()> done = {}, bool linear = false);
    // Stops a running animation where it stands; its `done` does not run.
    static void stop(Id id);
};

} // namespace platform
