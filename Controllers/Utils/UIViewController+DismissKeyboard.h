#pragma once

namespace platform {
class ViewController;
}

namespace UIViewControllerDismissKeyboard {

inline constexpr auto UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr auto UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";

// While the keyboard is up, a tap anywhere in the screen's view ends editing. The keyboard
// notifications are watched for as long as the screen lives; each call adds another pair.
void setupForDismissKeyboard(platform::ViewController* controller);
// Ends editing in the screen's view: the keyboard goes away.
void tapAnywhereToDismissKeyboard(platform::ViewController* controller);

} // namespace UIViewControllerDismissKeyboard
