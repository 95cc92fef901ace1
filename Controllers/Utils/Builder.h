#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Platform/ui/Button.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <climits>

// The app's widgets in one line each: a style struct says how a widget looks, the call says what it
// shows and where. Screens place their widgets at fixed frames; a null frame leaves the geometry to
// the caller.

// A label's look. An invalid colour keeps the palette's.
struct LabelStyle {
    int fontSize = 17;
    bool bold = false;
    QColor color {};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
};

// A text button's look per state; an invalid colour leaves that state to fall back to the normal one.
struct ButtonStyle {
    int fontSize = 17;
    bool bold = false;
    QColor titleColor {};
    QColor pressedTitleColor {};
    QColor disabledTitleColor {};
    QColor background {};
    QColor pressedBackground {};
    qreal cornerRadius = 0;
    platform::Button::Alignment alignment = platform::Button::Alignment::Center;
};

// The font of a style.
QFont fontOf(const LabelStyle& style);
QFont fontOf(const ButtonStyle& style);

// A label that shows its text as it is: server texts never become markup or links.
QLabel* plainLabel(QWidget* parent, const QString& text, const LabelStyle& style, const QRect& frame = {});
// Gives an existing label (a member made in an initialiser list, a subclass) the style and plain text.
void styleLabel(QLabel* label, const LabelStyle& style);

// The app's button with a title.
platform::Button* textButton(QWidget* parent, const QString& title, const ButtonStyle& style, const QRect& frame = {});
void styleButton(platform::Button* button, const ButtonStyle& style);

// A button that shows only a picture (one of the app's, stretched over it). Nothing on it says what
// it does, so the name assistive technology reads is part of making it.
platform::Button* imageButton(
    QWidget* parent, const QString& image, const QString& accessibleName, const QRect& frame, qreal cornerRadius = 0);

// A picture (one of the app's, stretched over the frame) that lets touches through. It is named only
// when it says something (a logo, a state); a decoration stays unnamed.
QLabel* imageView(QWidget* parent, const QString& image, const QRect& frame, const QString& accessibleName = {});

// A text field named for assistive technology ("手机号"): its placeholder is gone once something is
// typed, the name stays.
template <class Field = QLineEdit>
Field* textField(QWidget* parent, const QString& accessibleName, const QString& placeholder, const QRect& frame)
{
    auto* field = new Field(parent);
    field->setAccessibleName(accessibleName);
    field->setPlaceholderText(placeholder);
    field->setGeometry(frame);
    return field;
}

// Fills the widget's background with the colour.
void fillBackground(QWidget* widget, const QColor& color);

using AppStyle::setTextColor;

// The height of the text wrapped at the width in the font, as a label lays it out; at most
// `maxHeight`, as the phone measures a text within a bounded box.
int wrappedTextHeight(const QFont& font, const QString& text, int width, int maxHeight = INT_MAX / 2);
