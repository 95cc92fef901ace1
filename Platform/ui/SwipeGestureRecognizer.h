/*
 * Declares a recognizer that accepts one stroke per gesture, checked against a set of allowed
 * directions.
 */
#pragma once

#include "Platform/ui/GestureRecognizer.h"

namespace platform {

// A quick stroke in one of the allowed directions.
class SwipeGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    // Each value is its own bit, so directions can be combined, as in Left | Right, which is 3.
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };
    Q_DECLARE_FLAGS(Directions, Direction)

    static constexpr qreal kMinimumDistance = 30;
    // Checked when the touch moves, counting from the first touch.
    static constexpr qint64 kMaximumDurationMs = 500;

    using GestureRecognizer::GestureRecognizer;

    Directions direction() const { return m_directions; }
    void setDirection(Directions directions) { m_directions = directions; }
    // The direction the recognized stroke went.
    Direction recognizedDirection() const { return m_recognized; }

protected:
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void reset() override;

private:
    Directions m_directions = Right;
    Direction m_recognized = Right;
};

} // namespace platform

// Stands outside the namespace, at global scope, and lets two Direction values be joined with |
// into Directions.
Q_DECLARE_OPERATORS_FOR_FLAGS(platform::SwipeGestureRecognizer::Directions)
