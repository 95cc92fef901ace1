#pragma once

#include <QString>

class QObject;
class QWidget;

namespace platform {
class ProgressHud;
}

// HUD helpers of a screen: a spinner HUD kept per screen, and short text hints on the window.
namespace UIViewControllerHUD {

// A new spinner HUD with the hint as its label, added to the view, shown animated and kept as the
// screen's HUD. An earlier kept HUD is let go without being hidden.
void showHudInView(QObject* controller, QWidget* view, const QString& hint);
// Hides the kept HUD, animated; it stays in its view. Nothing happens when none was shown.
void hideHud(QObject* controller);
// The screen's kept HUD, if it still exists.
platform::ProgressHud* HUD(const QObject* controller);

// A text HUD on the window that lets touches through, below the middle of the screen, gone after
// 2 seconds.
platform::ProgressHud* showHint(const QString& text);
platform::ProgressHud* showHint(const QString& text, int yOffset);

} // namespace UIViewControllerHUD
