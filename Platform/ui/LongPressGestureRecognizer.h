#pragma once

#include "Platform/Time.h"
#include "Platform/ui/GestureRecognizer.h"

namespace platform {

// A finger held still for a while: begins when the time is up, reports moves, ends on release.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr qreal kAllowableMovement = 10;

    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    qint64 minimumPressDurationMs() const { return m_durationMs; }
    void setMinimumPressDurationMs(qint64 ms) { m_durationMs = ms; }
    // How far the finger may stray before the time is up without failing the press.
    qreal allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(qreal points) { m_allowableMovement = points; }

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled() override;
    void reset() override;

private:
    void stopTimer();
    qint64 m_durationMs = 500;
    qreal m_allowableMovement = kAllowableMovement;
    Scheduler::TimerId m_timer = 0;
};

} // namespace platform
