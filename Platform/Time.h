#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }
};

// Every delay, timer, countdown and animation of the app goes through here, so tests can run time
// virtually. A task whose context object is gone does not run.
class Scheduler {
public:
    using TimerId = quint64;
    virtual ~Scheduler() = default;
    virtual TimerId schedule(qint64 delayMs, QObject* context, std::function<void()> task, bool repeating) = 0;
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
};

class QtScheduler final : public Scheduler {
public:
    ~QtScheduler() override;
    TimerId schedule(qint64 delayMs, QObject* context, std::function<void()> task, bool repeating) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

private:
    QHash<TimerId, class QTimer*> m_timers;
    TimerId m_nextId = 1;
};

// Shorthands over the current scheduler of platform::Services.
Scheduler::TimerId after(qint64 delayMs, QObject* context, std::function<void()> task);
Scheduler::TimerId every(qint64 intervalMs, QObject* context, std::function<void()> task);
void cancelTimer(Scheduler::TimerId id);

} // namespace platform
