#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"

// The log-in and agreement screens' look.
namespace LoginStyle {

// The form's fields: dark text, a light placeholder, no frame of their own.
inline constexpr int kFieldFontSize = 16;
inline const QColor kFieldText { 51, 51, 51 };
inline const QColor kFieldPlaceholder { 187, 187, 187 };

// The phone's plain system button under the form: a grey title, no background.
inline const ButtonStyle kSmallButton {
    .fontSize = 14,
    .titleColor = QColor(112, 112, 112),
    .pressedTitleColor = QColor(112, 112, 112, 110),
    .alignment = platform::Button::Alignment::Left,
};
inline const ButtonStyle kSmallRightButton = [] {
    ButtonStyle style = kSmallButton;
    style.alignment = platform::Button::Alignment::Right;
    return style;
}();

// The agreement screen.
inline const LabelStyle kAgreementDescription { .color = QColor(255, 127, 0), .wordWrap = true };
inline const LabelStyle kAgreementRead { .color = Qt::black, .alignment = Qt::AlignRight | Qt::AlignVCenter };
inline const ButtonStyle kAgreementLink {
    .titleColor = AppStyle::kGreen,
    .pressedTitleColor = QColor(34, 173, 56, 110),
    .alignment = platform::Button::Alignment::Left,
};
inline const ButtonStyle kAgreementSubmit {
    .titleColor = Qt::white,
    .disabledTitleColor = QColor(255, 255, 255, 120),
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3,
};

} // namespace LoginStyle
