#pragma once

#include "Platform/ui/GestureRecognizer.h"

namespace platform {

// A drag: begins once the finger has moved past the slop, reports every move, ends on release.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr qreal kSlop = 10;

    using GestureRecognizer::GestureRecognizer;

    // The distance moved since the touch went down (plus what setTranslation set), in points.
    QPointF translationInView(const QWidget* view = nullptr) const;
    void setTranslation(const QPointF& translation, const QWidget* view = nullptr);
    // Points per second, from the last moves.
    QPointF velocityInView(const QWidget* view = nullptr) const;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void reset() override;

private:
    QPointF m_offset;
    QPointF m_velocity;
    Touch m_previous;
};

} // namespace platform
