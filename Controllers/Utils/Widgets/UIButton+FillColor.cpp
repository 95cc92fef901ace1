/*
 * Gives buttons a flat background colour per state and remembers each colour as a dynamic property
 * on the button. setBackgroundColor stores the colour first, then paints it: a platform::Button
 * takes a one-pixel image, another button gets a style sheet rebuilt from its stored colours.
 * backgroundColor reads the same properties, so they are the one record both paths share. setImage
 * is separate and only arranges an icon above a title.
 */
#include "Controllers/Utils/Widgets/UIButton+FillColor.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Style.h"
#include "Controllers/Utils/Widgets/LayoutButton.h"

#include <QAbstractButton>
#include <QVariant>

namespace UIButtonFillColor {

namespace {
using State = platform::Button::State;

const char* propertyName(State state)
{
    switch (state) {
    case State::Normal:
        return "_fillNormal";
    case State::Highlighted:
        return "_fillHighlighted";
    case State::Selected:
        return "_fillSelected";
    case State::Disabled:
        return "_fillDisabled";
    }
    return "_fillNormal";
}

void applyStyleSheet(QAbstractButton* button)
{
    // Order counts: in a Qt style sheet the later of two equally specific rules wins, so a checked
    // button that is held down shows the pressed colour.
    static const std::pair<State, const char*> selectors[] = { { State::Normal, "" }, { State::Selected, ":checked" },
        { State::Highlighted, ":pressed" }, { State::Disabled, ":disabled" } };
    QString sheet;
    for (const auto& [state, selector] : selectors) {
        const QColor c = backgroundColor(button, state);
        if (c.isValid())
            sheet += UtilsStyle::buttonFillSheet(QString::fromLatin1(selector), c);
    }
    // This replaces the button's whole sheet, so a sheet set elsewhere is lost.
    button->setStyleSheet(sheet);
}
} // namespace

QPixmap imageWithColor(const QColor& color)
{
    QPixmap pixel(1, 1);
    pixel.fill(color);
    return pixel;
}

void setBackgroundColor(QAbstractButton* button, const QColor& color, platform::Button::State state)
{
    if (!button)
        return;
    // Must come before applyStyleSheet, which reads the colours back from the properties.
    button->setProperty(propertyName(state), color);
    if (auto* own = qobject_cast<platform::Button*>(button))
        own->setBackgroundImage(imageWithColor(color), state);
    else
        applyStyleSheet(button);
}

QColor backgroundColor(const QAbstractButton* button, platform::Button::State state)
{
    const QVariant v = button ? button->property(propertyName(state)) : QVariant();
    return v.isValid() ? v.value<QColor>() : QColor();
}

void setImage(LayoutButton* button, const QPixmap& image, const QString& title, platform::Button::State state)
{
    if (!button)
        return;
    // QMarginsF takes left, top, right, bottom.
    button->setImageEdgeInsets(QMarginsF(10, 0, 10, 20));
    button->setImage(image, state);
    button->setTitleFont(AppStyle::systemFont(12));
    button->setTitleColor(AppStyle::kGreen, state);
    // With State::Normal the grey replaces the green just set.
    if (state == State::Selected)
        button->setTitleColor(AppStyle::kGreen, State::Selected);
    else
        button->setTitleColor(Palette::kMidGrey, State::Normal);
    button->setTitleEdgeInsets(QMarginsF(-image.deviceIndependentSize().width(), 45, 0, 0));
    button->setTitle(title, state);
}

} // namespace UIButtonFillColor
