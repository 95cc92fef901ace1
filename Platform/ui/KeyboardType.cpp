/*
 * Restricts typing in a line edit to the keys of a chosen phone pad. setKeyboardType() stores the
 * type as a dynamic property on the field and installs a filter there; the filter reads it back
 * through keyboardType() at each key press, so a change of type needs no new filter. Input method
 * hints are set to match.
 */
#include "Platform/ui/KeyboardType.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

namespace platform {

namespace keyboard_type_detail {

constexpr auto kProperty = "platformKeyboardType";
constexpr auto kFiltered = "platformPadKeyFilter";

bool padHas(KeyboardType type, QChar c)
{
    // isDigit() also accepts the digits of other scripts; the bound of 128 leaves just 0 to 9.
    if (c.isDigit() && c.unicode() < 128)
        return true;
    if (type == KeyboardType::PhonePad)
        return c == u'+' || c == u'*' || c == u'#';
    return type == KeyboardType::DecimalPad && c == u'.';
}

// Drops the typed characters the field's pad has no key for; editing keys and shortcuts pass.
class PadKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* field = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!field || key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
            return false;
        const KeyboardType type = keyboardType(field);
        if (type == KeyboardType::Default)
            return false;
        // Backspace, Enter and the like carry no text or only control characters, which are not
        // printable, so they pass. One character the pad lacks drops the whole press: on a decimal
        // pad "." goes in and "-" does not.
        for (const QChar c : key->text())
            if (c.isPrint() && !padHas(type, c))
                return true;
        return false;
    }
};

} // namespace keyboard_type_detail

void setKeyboardType(QLineEdit* field, KeyboardType type)
{
    namespace d = keyboard_type_detail;
    if (!field)
        return;
    field->setProperty(d::kProperty, int(type));
    // The mark keeps repeated calls from stacking filters. The field is the filter's parent, so
    // both go together.
    if (!field->property(d::kFiltered).toBool()) {
        field->setProperty(d::kFiltered, true);
        field->installEventFilter(new d::PadKeyFilter(field));
    }
    field->setInputMethodHints(type == KeyboardType::NumberPad ? Qt::ImhDigitsOnly
            : type == KeyboardType::DecimalPad                 ? Qt::ImhFormattedNumbersOnly
            : type == KeyboardType::PhonePad                   ? Qt::ImhDialableCharactersOnly
                                                               : Qt::ImhNone);
}

KeyboardType keyboardType(const QLineEdit* field)
{
    const QVariant v = field ? field->property(keyboard_type_detail::kProperty) : QVariant();
    // A field whose type was never set reads as Default, and so does a null field.
    return v.isValid() ? KeyboardType(v.toInt()) : KeyboardType::Default;
}

} // namespace platform
