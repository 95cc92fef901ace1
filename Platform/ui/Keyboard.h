#pragma once

#include "Platform/NotificationCenter.h"

#include <QRectF>
#include <QVariantMap>

namespace platform {

inline constexpr const char* UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// What a keyboard frame change carries, in screen points.
struct KeyboardFrameChange {
    QRectF begin;
    QRectF end;
    double duration = 0.25; // seconds
    int curve = 7;

    QVariantMap userInfo() const;
    static KeyboardFrameChange from(const Notification& notification);
};

// The soft keyboard as text inputs see it. A desktop has none: when a text input gains or loses focus
// the keyboard still announces its frames, only 0 high at the screen's bottom, so that views that
// follow the keyboard run the same rules as on a phone and stay where they are.
class Keyboard final {
public:
    Keyboard() = delete;

    // Starts following the application's focus; text views call it when made, later calls do nothing.
    static void watchFocus();
    static void postWillChangeFrame(const KeyboardFrameChange& change);
};

} // namespace platform
