/*
 * Recognizes a touch that stays near its starting point for a set time. touchBegan() starts a
 * timer, and if the state is still Possible when it fires, the gesture begins; from then on moves
 * report Changed and the release Ended. Straying too far or lifting before that fails the gesture
 * and cancels the timer.
 */
#include "Platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

namespace platform {

// The timer is tied to this recognizer and does not run once it is gone.
LongPressGestureRecognizer::~LongPressGestureRecognizer() = default;

void LongPressGestureRecognizer::touchBegan(const Touch&)
{
    stopTimer();
    m_timer = after(m_durationMs, this, [this] {
        // Cleared before the state changes, so that a stopTimer() called from a reaction to it
        // does not cancel an id that has already fired.
        m_timer = 0;
        if (state() == State::Possible)
            setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch)
{
    if (state() == State::Possible) {
        const QPointF d = touch.globalPos - firstTouch().globalPos;
        // Measured from the first touch, not the previous one, so slow drifting adds up. A move of
        // (6, 8) is a distance of 10 and still passes the default allowance of 10.
        if (std::hypot(d.x(), d.y()) > m_allowableMovement) {
            stopTimer();
            setState(State::Failed);
        }
        return;
    }
    if (isActive())
        setState(State::Changed);
}

void LongPressGestureRecognizer::touchEnded(const Touch&)
{
    stopTimer();
    if (isActive())
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void LongPressGestureRecognizer::touchCancelled()
{
    stopTimer();
}

void LongPressGestureRecognizer::reset()
{
    stopTimer();
    GestureRecognizer::reset();
}

void LongPressGestureRecognizer::stopTimer()
{
    if (m_timer) {
        cancelTimer(m_timer);
        m_timer = 0;
    }
}

} // namespace platform
