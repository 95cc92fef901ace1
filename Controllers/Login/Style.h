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

// The SMS, reset, registration and password forms: white rows on the app's grey background, the
// green action button under them.
inline const QColor kFormRow = Qt::white;
inline constexpr int kFormRowHeight = 44;
inline const QColor kSeparator { 210, 210, 210 };
inline const ButtonStyle kFormAction {
    .fontSize = 20,
    .titleColor = Qt::white,
    .disabledTitleColor = QColor(255, 255, 255, 120),
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3,
};
inline const ButtonStyle kFormBoldAction = [] {
    ButtonStyle style = kFormAction;
    style.bold = true;
    return style;
}();

// The SMS page's code button and, over it while a new code must wait, the countdown.
inline const ButtonStyle kCodeButton {
    .fontSize = 16,
    .titleColor = Qt::white,
    .pressedTitleColor = QColor(255, 255, 255, 160),
    .disabledTitleColor = QColor(255, 255, 255, 160),
    .background = QColor(255, 127, 0),
    .pressedBackground = QColor(230, 110, 0),
    .cornerRadius = 3,
};
inline const LabelStyle kCountdown {
    .fontSize = 16,
    .color = Qt::white,
    .alignment = Qt::AlignCenter,
    .wordWrap = true,
};
inline const QColor kCountdownBackground { 128, 128, 128 };

// The role choice: two green buttons and a green text button under the logo.
inline const ButtonStyle kRoleButton {
    .fontSize = 20,
    .bold = true,
    .titleColor = Qt::white,
    .pressedTitleColor = QColor(255, 255, 255, 160),
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3,
};
inline const ButtonStyle kGreenTextButton {
    .fontSize = 15,
    .titleColor = AppStyle::kGreen,
    .pressedTitleColor = AppStyle::kPressedGreen,
};

// The text log-in: the orange welcome note in its frame, and the green small buttons.
inline const QColor kWelcomeOrange { 255, 127, 0 };
inline const LabelStyle kWelcome { .fontSize = 15, .color = kWelcomeOrange, .wordWrap = true };
inline const ButtonStyle kForgetButton {
    .fontSize = 14,
    .titleColor = AppStyle::kGreen,
    .pressedTitleColor = QColor(34, 173, 56, 110),
    .alignment = platform::Button::Alignment::Right,
};

// The guide's last page: "马上体验" across the bottom.
inline const ButtonStyle kGuideStart {
    .fontSize = 20,
    .bold = true,
    .titleColor = Qt::white,
    .pressedTitleColor = QColor(255, 255, 255, 160),
    .background = QColor(255, 78, 0),
};

// The QR scanner's hint under the viewfinder, and the web-console confirmation.
inline const LabelStyle kScanHint {
    .fontSize = 15, .color = Qt::white, .alignment = Qt::AlignCenter, .wordWrap = true
};
inline const QColor kScannerBackground { 170, 170, 170 };
inline const LabelStyle kQrLoginCaption { .alignment = Qt::AlignCenter };

} // namespace LoginStyle
