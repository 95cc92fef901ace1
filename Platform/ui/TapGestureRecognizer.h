#pragma once

#include "Platform/ui/GestureRecognizer.h"

#include <functional>

namespace platform {

// A single tap: down and up without moving further than a finger's slop. A tap on a control inside
// the view (a button, a text field, a slider) belongs to that control, as on the phone.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr qreal kSlop = 10;
    using GestureRecognizer::GestureRecognizer;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
};

// A tap recognizer attached to `view` (which owns it) that runs `action` at every tap while `context` lives.
TapGestureRecognizer* onTap(QWidget* view, QObject* context, std::function<void()> action);

} // namespace platform
