/*
 * Hands touches on to the base pan after its own step: touchBegan records the start, touchMoved
 * checks the waiting time against it, and reset wipes it.
 */
#include "Controllers/Base/BasePanGestureRecognizer.h"

#include <QWidget>

QPointF BasePanGestureRecognizer::beganLocationInView(const QWidget* target) const
{
    QWidget* own = view();
    if (!own || !target)
        return m_beganLocation;
    return target->mapFromGlobal(own->mapToGlobal(m_beganLocation));
}

void BasePanGestureRecognizer::touchBegan(const platform::Touch& touch)
{
    m_beganLocation = view() ? view()->mapFromGlobal(touch.globalPos) : touch.globalPos;
    m_event = touch;
    m_beganTime = double(touch.timeMs) / 1000.0;
    platform::PanGestureRecognizer::touchBegan(touch);
}

void BasePanGestureRecognizer::touchMoved(const platform::Touch& touch)
{
    // The limit applies just while the pan is undecided: down at 1.0 s and first moved at 1.4 s
    // fails, but a pan already begun carries on.
    if (state() == State::Possible && double(touch.timeMs) / 1000.0 - m_beganTime > kMaximumRestMs / 1000.0) {
        setState(State::Failed);
        return;
    }
    platform::PanGestureRecognizer::touchMoved(touch);
}

void BasePanGestureRecognizer::reset()
{
    m_beganLocation = QPointF();
    m_event.reset();
    m_beganTime = 0;
    platform::PanGestureRecognizer::reset();
}
