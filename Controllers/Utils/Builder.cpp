/*
 * Builds labels, buttons and pictures from style structs, so that screens need not repeat the
 * setup calls. The creating functions make the widget under the given parent, apply the look, then
 * set the content and, if one is given, the frame. The styling functions also work alone on
 * existing widgets, and optional values left unset are skipped, not reset.
 */
#include "Controllers/Utils/Builder.h"

#include "Platform/ui/Image.h"

#include <QFontMetrics>
#include <algorithm>

using platform::Button;

// Measuring with this font in wrappedTextHeight() matches what styleLabel() sets, as both come
// from the same style.
QFont fontOf(const LabelStyle& style)
{
    return AppStyle::systemFont(style.fontSize, style.bold);
}

QFont fontOf(const ButtonStyle& style)
{
    return AppStyle::systemFont(style.fontSize, style.bold);
}

void styleLabel(QLabel* label, const LabelStyle& style)
{
    label->setTextFormat(Qt::PlainText);
    label->setFont(fontOf(style));
    label->setAlignment(style.alignment);
    label->setWordWrap(style.wordWrap);
    // Skipping an invalid colour means that restyling a label keeps the colour of its earlier
    // style.
    if (style.color.isValid())
        setTextColor(label, style.color);
}

QLabel* plainLabel(QWidget* parent, const QString& text, const LabelStyle& style, const QRect& frame)
{
    auto* label = new QLabel(parent);
    styleLabel(label, style);
    label->setText(text);
    // A QRect is null when its width and height are both 0, so a frame with a position but no size
    // is skipped too.
    if (!frame.isNull())
        label->setGeometry(frame);
    return label;
}

void styleButton(Button* button, const ButtonStyle& style)
{
    button->setTitleFont(fontOf(style));
    button->setContentHorizontalAlignment(style.alignment);
    const std::pair<QColor, Button::State> titles[]
        = { { style.titleColor, Button::State::Normal }, { style.pressedTitleColor, Button::State::Highlighted },
              { style.disabledTitleColor, Button::State::Disabled } };
    // A state whose colour is invalid gets no call at all, so a button styled twice keeps the
    // first style's colour there.
    for (const auto& [color, state] : titles)
        if (color.isValid())
            button->setTitleColor(color, state);
    if (style.background.isValid())
        button->setBackgroundColor(style.background);
    if (style.pressedBackground.isValid())
        button->setBackgroundColor(style.pressedBackground, Button::State::Highlighted);
    // A radius of 0 leaves the corners as they are; it does not square off a button rounded
    // earlier.
    if (style.cornerRadius > 0)
        button->setCornerRadius(style.cornerRadius);
}

Button* textButton(QWidget* parent, const QString& title, const ButtonStyle& style, const QRect& frame)
{
    auto* button = new Button(parent);
    styleButton(button, style);
    button->setTitle(title);
    if (!frame.isNull())
        button->setGeometry(frame);
    return button;
}

Button* imageButton(
    QWidget* parent, const QString& image, const QString& accessibleName, const QRect& frame, qreal cornerRadius)
{
    auto* button = new Button(parent);
    button->setBackgroundImage(platform::imageNamed(image));
    button->setAccessibleName(accessibleName);
    if (cornerRadius > 0)
        button->setCornerRadius(cornerRadius);
    if (!frame.isNull())
        button->setGeometry(frame);
    return button;
}

QLabel* imageView(QWidget* parent, const QString& image, const QRect& frame, const QString& accessibleName)
{
    auto* view = new QLabel(parent);
    view->setPixmap(platform::imageNamed(image));
    view->setScaledContents(true);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!accessibleName.isEmpty())
        view->setAccessibleName(accessibleName);
    if (!frame.isNull())
        view->setGeometry(frame);
    return view;
}

void fillBackground(QWidget* widget, const QColor& color)
{
    // A plain child widget does not paint its own Window colour unless auto-fill is on. The
    // palette is copied, changed and set back so that its other roles survive.
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
}

int wrappedTextHeight(const QFont& font, const QString& text, int width, int maxHeight)
{
    // Qt reports the whole text's height whatever the box's: the bound is applied here.
    const int height = QFontMetrics(font).boundingRect(QRect(0, 0, width, maxHeight), Qt::TextWordWrap, text).height();
    // A text that needs 60 points with a maxHeight of 40 gives 40; one that needs 20 gives 20.
    return std::min(height, maxHeight);
}
