/*
 * Posts keyboard frame notifications when focus moves into or out of an editable text widget.
 * watchFocus() hooks the application's focus signal, and postWillChangeFrame() packs the change
 * into the notification's map; from() turns such a map back into the struct for a receiver.
 */
#include "Platform/ui/Keyboard.h"

#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

QVariantMap KeyboardFrameChange::userInfo() const
{
    return {
        { UIKeyboardFrameBeginUserInfoKey, begin },
        { UIKeyboardFrameEndUserInfoKey, end },
        { UIKeyboardAnimationDurationUserInfoKey, duration },
        { UIKeyboardAnimationCurveUserInfoKey, curve },
    };
}

// Missing entries give empty rectangles for the frames and 0.25 and 7 for duration and curve, the
// same values as the struct's defaults.
KeyboardFrameChange KeyboardFrameChange::from(const Notification& notification)
{
    const QVariantMap& info = notification.userInfo;
    KeyboardFrameChange change;
    change.begin = info.value(UIKeyboardFrameBeginUserInfoKey).toRectF();
    change.end = info.value(UIKeyboardFrameEndUserInfoKey).toRectF();
    change.duration = info.value(UIKeyboardAnimationDurationUserInfoKey, 0.25).toDouble();
    change.curve = info.value(UIKeyboardAnimationCurveUserInfoKey, 7).toInt();
    return change;
}

namespace {

bool isTextInput(const QWidget* widget)
{
    if (!widget)
        return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

} // namespace

void Keyboard::watchFocus()
{
    static bool watching = false;
    // Without an application object the flag stays unset, so a later call can still connect.
    if (watching || !qApp)
        return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        const bool was = isTextInput(old);
        const bool is = isTextInput(now);
        // Moving from one text input straight to another leaves the keyboard as it is, so nothing
        // is posted. A null widget, as when the application loses focus, counts as no text input.
        if (was == is)
            return;
        const MainScreen& screen = MainScreen::main();
        // On a 375 × 667 screen this is a strip at y = 667, 375 wide and 0 high. Using it as both
        // begin and end means no movement.
        const QRectF bottom(0, screen.height(), screen.width(), 0);
        postWillChangeFrame({ bottom, bottom, 0.25, 7 });
    });
}

void Keyboard::postWillChangeFrame(const KeyboardFrameChange& change)
{
    Services::notifications().post(UIKeyboardWillChangeFrameNotification, {}, change.userInfo());
}

} // namespace platform
