#pragma once

#include <QString>

class QWidget;

namespace platform {
class ProgressHud;
}

// Icon and message HUDs in one call. Without a view they go on the app's window.
namespace ProgressHudAdd {

// A HUD with the named image of the HUD's own set as its icon and the text as its label; it hides
// itself (animated) 0.7 seconds later and is removed.
platform::ProgressHud* show(const QString& text, const QString& icon, QWidget* view);
platform::ProgressHud* showError(const QString& text, QWidget* view);
platform::ProgressHud* showSuccess(const QString& text, QWidget* view);
// A spinner HUD over a dimmed background with the text as its label; the caller hides it.
platform::ProgressHud* showMessag(const QString& text, QWidget* view);
// A text toast low on the screen, without dimming, for one second.
platform::ProgressHud* showLowerInfo(const QString& text, int fontPixelSize, QWidget* view);

} // namespace ProgressHudAdd
