#pragma once

#include "Platform/ui/Button.h"

#include <QColor>
#include <QPixmap>

class LayoutButton;
class QAbstractButton;

// One-colour backgrounds per button state.
namespace UIButtonFillColor {

// A 1 × 1 picture of the colour.
QPixmap imageWithColor(const QColor& color);

// The colour as the button's background for the state, stretched over the whole button. On the app's
// own platform::Button it is the state's background image; any other button (a QPushButton) gets it
// through its style sheet (pressed for highlighted, checked for selected).
void setBackgroundColor(QAbstractButton* button, const QColor& color, platform::Button::State state);

// The colour a button shows as its background in the state, as set above; invalid when none was.
QColor backgroundColor(const QAbstractButton* button, platform::Button::State state);

// An image above a 12-point title, both centred: the image lifted by the insets (0, 10, 20, 10), the
// title pushed 45 down and back by the image's width. The title is green in the given state; a
// selected-state call also makes the selected title green, any other call the normal title grey.
void setImage(LayoutButton* button, const QPixmap& image, const QString& title, platform::Button::State state);

} // namespace UIButtonFillColor
