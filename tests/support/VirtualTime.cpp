/*
 * Keeps a clock that stands still until a test advances it, and runs the scheduled tasks that fall
 * due on the way, in order of time.
 */
#include "support/VirtualTime.h"

#include <QCoreApplication>

namespace harness {

VirtualTime::VirtualTime(qint64 startMs)
    : m_now(startMs)
{
}

platform::Scheduler::TimerId VirtualTime::schedule(
    qint64 delayMs, QObject* context, std::function<void()> task, bool repeating)
{
    const TimerId id = s_nextId++;
    // The interval is at least 1 ms, or a repeating task without delay would stay due and advance
    // would never end. Scheduled at 0, it runs 11 times in advance(10), at 0 to 10.
    const qint64 delay = std::max<qint64>(delayMs, 0);
    m_tasks.emplace(id,
        Task { m_now + delay, std::max<qint64>(delay, 1), repeating, context != nullptr, QPointer<QObject>(context),
            std::move(task) });
    return id;
}

void VirtualTime::cancel(TimerId id)
{
    m_tasks.erase(id);
}

bool VirtualTime::isActive(TimerId id) const
{
    return m_tasks.count(id) != 0;
}

void VirtualTime::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        // The earliest due task; ties run in the order they were scheduled.
        auto next = m_tasks.end();
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it)
            if (it->second.due <= target && (next == m_tasks.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_tasks.end())
            break;
        // The clock stops at each due time, so a task reads its own moment and not the end of the
        // advance.
        m_now = std::max(m_now, next->second.due);
        const TimerId id = next->first;
        Task& task = next->second;
        // The flag tells a task that never had a context from one whose context has been deleted;
        // only the latter is dropped unrun.
        if (task.hasContext && task.context.isNull()) {
            m_tasks.erase(next);
            continue;
        }
        // Copied and rescheduled or erased before it runs, because the task may cancel itself. A
        // repeating 100 ms task in advance(250) runs at 100 and 200 and is next due at 300.
        std::function<void()> run = task.run;
        if (task.repeating)
            task.due += task.interval;
        else
            m_tasks.erase(next);
        run();
        (void)id;
        // Delivers what the task posted before the clock moves on to the next one.
        QCoreApplication::sendPostedEvents();
    }
    m_now = target;
}

} // namespace harness
