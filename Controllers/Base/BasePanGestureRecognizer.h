#pragma once

#include "Platform/ui/PanGestureRecognizer.h"

#include <QPointF>
#include <optional>

// The pan-back recognizer: a pan that remembers where and when its touch went down, and fails when
// the finger rests more than 0.3 seconds before it starts to move (that touch is a press, not a drag).
class BasePanGestureRecognizer final : public platform::PanGestureRecognizer {
    Q_OBJECT
public:
    static constexpr qint64 kMaximumRestMs = 300;

    using platform::PanGestureRecognizer::PanGestureRecognizer;

    // The touch of the last touch-down.
    const std::optional<platform::Touch>& event() const { return m_event; }
    // Where that touch went down, in the recognizer's view.
    QPointF beganLocation() const { return m_beganLocation; }
    // When it went down, in seconds.
    double beganTime() const { return m_beganTime; }
    QPointF beganLocationInView(const QWidget* view) const;

protected:
    void touchBegan(const platform::Touch& touch) override;
    void touchMoved(const platform::Touch& touch) override;
    void reset() override;

private:
    std::optional<platform::Touch> m_event;
    QPointF m_beganLocation;
    double m_beganTime = 0;
};
