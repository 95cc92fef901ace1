#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The log-in and agreement screens' look.
namespace LoginStyle {

// The form's fields: dark text, a light placeholder, no frame of their own.

// The phone's plain system button under the form: a grey title, no background.
inline const ButtonStyle kSmallButton {
    .fontSize = 14,
    .titleColor = Palette::kSecondaryText,
    .pressedTitleColor = Palette::withAlpha(Palette::kSecondaryText, 110),
    .alignment = platform::Button::Alignment::Left,
};
inline const ButtonStyle kSmallRightButton = [] {
    ButtonStyle style = kSmallButton;
    style.alignment = platform::Button::Alignment::Right;
    return style;
}();

// The agreement screen.
inline const LabelStyle kAgreementDescription { .color = Palette::kAccentOrange, .wordWrap = true };
inline const LabelStyle kAgreementRead { .color = Palette::kBlack, .alignment = Qt::AlignRight | Qt::AlignVCenter };
inline const ButtonStyle kAgreementLink {
    .titleColor = AppStyle::kGreen,
    .pressedTitleColor = Palette::withAlpha(Palette::kGreen, 110),
    .alignment = platform::Button::Alignment::Left,
};
inline const ButtonStyle kAgreementSubmit {
    .titleColor = Palette::kWhite,
    .disabledTitleColor = Palette::withAlpha(Palette::kWhite, 120),
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3,
};

// The SMS, reset, registration and password forms: white rows on the app's grey background, the
// green action button under them.
inline const QColor kFormRow = Palette::kWhite;
inline constexpr int kFormRowHeight = 44;
inline const QColor kSeparator = Palette::kHairline;
inline const ButtonStyle kFormAction {
    .fontSize = 20,
    .titleColor = Palette::kWhite,
    .disabledTitleColor = Palette::withAlpha(Palette::kWhite, 120),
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
    .titleColor = Palette::kWhite,
    .pressedTitleColor = Palette::withAlpha(Palette::kWhite, 160),
    .disabledTitleColor = Palette::withAlpha(Palette::kWhite, 160),
    .background = Palette::kAccentOrange,
    .pressedBackground = Palette::kPressedAccentOrange,
    .cornerRadius = 3,
};
inline const LabelStyle kCountdown {
    .fontSize = 16,
    .color = Palette::kWhite,
    .alignment = Qt::AlignCenter,
    .wordWrap = true,
};
inline const QColor kCountdownBackground = Palette::kMidGrey;

// The role choice: two green buttons and a green text button under the logo.
inline const ButtonStyle kRoleButton {
    .fontSize = 20,
    .bold = true,
    .titleColor = Palette::kWhite,
    .pressedTitleColor = Palette::withAlpha(Palette::kWhite, 160),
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
inline const QColor kWelcomeOrange = Palette::kAccentOrange;
inline const LabelStyle kWelcome { .fontSize = 15, .color = kWelcomeOrange, .wordWrap = true };
inline const ButtonStyle kForgetButton {
    .fontSize = 14,
    .titleColor = AppStyle::kGreen,
    .pressedTitleColor = Palette::withAlpha(Palette::kGreen, 110),
    .alignment = platform::Button::Alignment::Right,
};

// The guide's last page: "马上体验" across the bottom.
inline const ButtonStyle kGuideStart {
    .fontSize = 20,
    .bold = true,
    .titleColor = Palette::kWhite,
    .pressedTitleColor = Palette::withAlpha(Palette::kWhite, 160),
    .background = Palette::kGuideOrange,
};

// The QR scanner's hint under the viewfinder, and the web-console confirmation.
inline const LabelStyle kScanHint {
    .fontSize = 15, .color = Palette::kWhite, .alignment = Qt::AlignCenter, .wordWrap = true
};
inline const QColor kScannerBackground = Palette::kLightGrey;
inline const LabelStyle kQrLoginCaption { .alignment = Qt::AlignCenter };

// The password field's placeholder: its name, then in a smaller size what it takes.
inline QString passwordPlaceholderText()
{
    const QString grey = Palette::css(Palette::kQuietGrey);
    return QStringLiteral("<span style=\"color:%1;font-size:17px\">设置密码</span>"
                          "<span style=\"color:%1;font-size:14px\">"
                          "（请输入6-20位数字或字母）</span>")
        .arg(grey);
}

// The labels and buttons of the screens and cells.
inline const LabelStyle kRowValue { .color = Palette::kQuietGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter };
inline const LabelStyle kAgreementIntro { .color = Palette::kDark };
inline const LabelStyle kChooseHint { .fontSize = 14, .color = Palette::kDeepGrey };
inline const LabelStyle kStepTitle { .fontSize = 14, .color = Palette::kQuietGrey };

} // namespace LoginStyle
