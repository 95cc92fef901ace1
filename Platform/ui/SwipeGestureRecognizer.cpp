/*
 * Decides on each move whether the stroke since the first touch is a swipe. It stays Possible
 * below the minimum distance, then is recognized or fails for good until reset().
 */
#include "Platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace platform {

void SwipeGestureRecognizer::touchMoved(const Touch& touch)
{
    if (state() != State::Possible)
        return;
    if (touch.timeMs - firstTouch().timeMs > kMaximumDurationMs) {
        setState(State::Failed);
        return;
    }
    const QPointF d = touch.globalPos - firstTouch().globalPos;
    const qreal ax = std::abs(d.x());
    const qreal ay = std::abs(d.y());
    // 40 right and 15 down is a swipe to the right; 40 right and 25 down fails, since 25 is more
    // than half of 40.
    const qreal major = std::max(ax, ay);
    if (major < kMinimumDistance)
        return;
    // A stroke that wanders too far off its axis is no swipe.
    if (std::min(ax, ay) > major * 0.5) {
        setState(State::Failed);
        return;
    }
    const Direction dir = ax >= ay ? (d.x() > 0 ? Right : Left) : (d.y() > 0 ? Down : Up);
    if (!m_directions.testFlag(dir)) {
        setState(State::Failed);
        return;
    }
    m_recognized = dir;
    setState(Recognized);
}

void SwipeGestureRecognizer::touchEnded(const Touch&)
{
    // Lifted before covering the minimum distance.
    if (state() == State::Possible)
        setState(State::Failed);
}

void SwipeGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_recognized = Right;
}

} // namespace platform
