#pragma once

class QLineEdit;

namespace platform {

// The phone's keyboards for a text field. A number pad has only digits and a decimal pad digits and
// ".", a phone pad digits and "+*#"; on this machine a field with such a keyboard ignores typed keys its pad lacks.
// Pasting is not a key: pasted text goes in as on the phone.
enum class KeyboardType { Default, NumberPad, DecimalPad, PhonePad };

void setKeyboardType(QLineEdit* field, KeyboardType type);
KeyboardType keyboardType(const QLineEdit* field);

} // namespace platform
