/*
 * Supplies wall-clock time and timers on the Qt event loop. The free functions go through the
 * installed scheduler, so an id must be cancelled while the scheduler that issued it is still
 * installed.
 */
#include "Platform/Time.h"

#include "Platform/Services.h"

#include <QPointer>
#include <QTimer>

namespace platform {

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QtScheduler::~QtScheduler()
{
    for (QTimer* t : std::as_const(m_timers))
        delete t;
}

Scheduler::TimerId QtScheduler::schedule(qint64 delayMs, QObject* context, std::function<void()> task, bool repeating)
{
    const TimerId id = m_nextId++;
    auto* timer = new QTimer;
    timer->setSingleShot(!repeating);
    // QTimer takes an int: a delay of -5 becomes 0, and one beyond 2147483647 ms is cut to that.
    timer->setInterval(int(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max())));
    QPointer<QObject> guard(context);
    // Tells a task given no context, which runs regardless, from one whose context has died, which
    // is cancelled instead.
    const bool hasContext = context != nullptr;
    QObject::connect(
        timer, &QTimer::timeout, timer, [this, id, guard, hasContext, task = std::move(task), repeating]() {
            if (hasContext && guard.isNull()) {
                cancel(id);
                return;
            }
            if (!repeating) {
                // Drop the bookkeeping first: the task may schedule or cancel timers itself.
                QTimer* self = m_timers.take(id);
                // The copy keeps the task alive on the stack, whatever happens to the timer that
                // holds the original.
                auto run = task;
                self->deleteLater();
                run();
                return;
            }
            task();
        });
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    if (QTimer* t = m_timers.take(id)) {
        t->stop();
        // Deletion is deferred because a repeating task may cancel its own timer while that
        // timer's handler is running.
        t->deleteLater();
    }
}

bool QtScheduler::isActive(TimerId id) const
{
    return m_timers.contains(id);
}

Scheduler::TimerId after(qint64 delayMs, QObject* context, std::function<void()> task)
{
    return Services::scheduler().schedule(delayMs, context, std::move(task), false);
}

Scheduler::TimerId every(qint64 intervalMs, QObject* context, std::function<void()> task)
{
    return Services::scheduler().schedule(intervalMs, context, std::move(task), true);
}

void cancelTimer(Scheduler::TimerId id)
{
    Services::scheduler().cancel(id);
}

} // namespace platform
