#include "Platform/ui/PanGestureRecognizer.h"

#include <cmath>

namespace platform {

namespace {
// Moves that arrive within the same clock tick count as one frame apart, so a drag driven without
// time passing (tests, virtual time) still has a direction.
constexpr qint64 kMinimumSampleMs = 16;
} // namespace

QPointF PanGestureRecognizer::translationInView(const QWidget*) const
{
    return currentTouch().globalPos - firstTouch().globalPos + m_offset;
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const QWidget*)
{
    m_offset = translation - (currentTouch().globalPos - firstTouch().globalPos);
}

QPointF PanGestureRecognizer::velocityInView(const QWidget*) const
{
    return m_velocity;
}

void PanGestureRecognizer::touchBegan(const Touch& touch)
{
    m_previous = touch;
    m_velocity = {};
    m_offset = {};
}

void PanGestureRecognizer::touchMoved(const Touch& touch)
{
    const qint64 dt = std::max(kMinimumSampleMs, touch.timeMs - m_previous.timeMs);
    m_velocity = (touch.globalPos - m_previous.globalPos) * (1000.0 / double(dt));
    m_previous = touch;
    if (state() == State::Possible) {
        const QPointF d = touch.globalPos - firstTouch().globalPos;
        if (std::hypot(d.x(), d.y()) >= kSlop)
            setState(State::Began);
        return;
    }
    if (isActive())
        setState(State::Changed);
}

void PanGestureRecognizer::touchEnded(const Touch&)
{
    if (isActive())
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_offset = {};
    m_velocity = {};
}

} // namespace platform
