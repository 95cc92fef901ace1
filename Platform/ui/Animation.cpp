#include "Platform/ui/Animation.h"

#include "Platform/Services.h"

#include <QPointer>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {
struct Running {
    Scheduler::TimerId timer = 0;
};
// The public id stays the same while the animation moves from tick to tick.
std::unordered_map<Animation::Id, std::shared_ptr<Running>>& running()
{
    static std::unordered_map<Animation::Id, std::shared_ptr<Running>> r;
    return r;
}
Animation::Id nextId()
{
    static Animation::Id id = 0;
    return ++id;
}
double ease(double t)
{
    // Ease in and out, as the phone's default view animation curve.
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}
} // namespace

Animation::Id Animation::run(
    QObject* context, qint64 durationMs, std::function<void(double)> step, std::function<void()> done, bool linear)
{
    const Id id = nextId();
    if (durationMs <= 0) {
        if (step)
            step(1.0);
        if (done)
            done();
        return id;
    }
    auto state = std::make_shared<Running>();
    running()[id] = state;
    const qint64 start = Services::clock().nowMs();
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // Each frame's timer holds the tick; the tick itself holds only a weak reference to itself, so an
    // animation that ends, stops or loses its context frees what its closures captured.
    auto tick = std::make_shared<std::function<void()>>();
    const std::weak_ptr<std::function<void()>> weakTick = tick;
    const auto scheduleTick = [context](const std::shared_ptr<std::function<void()>>& next) {
        return Services::scheduler().schedule(
            kFrameMs, context,
            [next] {
                const auto keep = next;
                (*keep)();
            },
            false);
    };
    *tick = [=]() {
        if (!running().count(id))
            return;
        if (hasContext && guard.isNull()) {
            running().erase(id);
            return;
        }
        const qint64 elapsed = Services::clock().nowMs() - start;
        const double t = std::clamp(double(elapsed) / double(durationMs), 0.0, 1.0);
        if (step)
            step(t >= 1.0 ? 1.0 : (linear ? t : ease(t)));
        if (t >= 1.0) {
            running().erase(id);
            if (done)
                done();
            return;
        }
        if (const auto self = weakTick.lock())
            state->timer = scheduleTick(self);
    };
    if (step)
        step(0.0);
    state->timer = scheduleTick(tick);
    return id;
}

void Animation::stop(Id id)
{
    const auto it = running().find(id);
    if (it == running().end())
        return;
    Services::scheduler().cancel(it->second->timer);
    running().erase(it);
}

} // namespace platform
