#pragma once

#include "Platform/Time.h"

#include <QPointer>
#include <map>

namespace harness {

// Time that moves only when a test says so: advance(2000) runs, in order, every task that falls due
// within the next two seconds, including tasks those tasks schedule.
class VirtualTime final : public platform::Clock, public platform::Scheduler {
public:
    explicit VirtualTime(qint64 startMs);

    qint64 nowMs() const override { return m_now; }
    TimerId schedule(qint64 delayMs, QObject* context, std::function<void()> task, bool repeating) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    void advance(qint64 ms);
    void setNow(qint64 ms) { m_now = ms; }
    int pendingCount() const { return int(m_tasks.size()); }

private:
    struct Task {
        qint64 due;
        qint64 interval;
        bool repeating;
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> run;
    };
    std::map<TimerId, Task> m_tasks;
    qint64 m_now;
    // Ids stay unique across tests: an object outliving its test must not cancel a later test's timer.
    static inline TimerId s_nextId = 1;
};

} // namespace harness
