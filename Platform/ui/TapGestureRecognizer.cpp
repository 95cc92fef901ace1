/*
 * Recognizes a tap by elimination: a press on an enabled control or a move beyond the slop fails
 * the gesture, and one that is still possible at release is recognized. onTap() wraps this in a
 * single call.
 */
#include "Platform/ui/TapGestureRecognizer.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cmath>

namespace platform {

namespace {
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w);
}
} // namespace

void TapGestureRecognizer::touchBegan(const Touch& touch)
{
    // The walk stops short of view() itself, so a recognizer attached directly to a button still
    // works.
    for (QWidget* w = touch.widget; w && w != view(); w = w->parentWidget()) {
        if (isControl(w) && w->isEnabled()) {
            setState(State::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchMoved(const Touch& touch)
{
    const QPointF d = touch.globalPos - firstTouch().globalPos;
    // Straight-line distance from the first touch: an offset of (6, 8) is exactly 10 and still
    // passes, (8, 8) is about 11.3 and fails.
    if (std::hypot(d.x(), d.y()) > kSlop)
        setState(State::Failed);
}

void TapGestureRecognizer::touchEnded(const Touch&)
{
    if (state() == State::Possible)
        setState(Recognized);
}

TapGestureRecognizer* onTap(QWidget* view, QObject* context, std::function<void()> action)
{
    auto* tap = new TapGestureRecognizer(view);
    // With context as the receiver, Qt drops the connection when context is destroyed.
    QObject::connect(tap, &GestureRecognizer::triggered, context, [action = std::move(action)](GestureRecognizer* r) {
        if (r->state() == GestureRecognizer::Recognized)
            action();
    });
    tap->attach(view);
    return tap;
}

} // namespace platform
