/*
 * Collects the colours and label and button presets shared by the wallet screens, so that cells
 * and pages pass a named style to the builder functions instead of repeating sizes and colours. A
 * preset sets just the fields that differ from the LabelStyle or ButtonStyle defaults. The colours
 * come first because the presets read them while being initialised.
 */
#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

#include <QColor>

// The colours of the wallet and income screens.
namespace WalletStyle {

inline const QColor kOrange = Palette::kAccentOrange;
inline const QColor kGreen = AppStyle::kGreen;
inline const QColor kRed = Palette::kRed;
inline const QColor kGrey = Palette::kMidGrey;
inline const QColor kCaptionGrey = Palette::kQuietGrey;
inline const QColor kValueGrey = Palette::kSecondaryText;
inline const QColor kLine = Palette::kHairline;
inline const QColor kLightGrey = Palette::kLightGrey;
inline const QColor kDarkGrey = Palette::kDark;

// Shown in place of "0.00001": the table's least section header.
inline constexpr int kLeastHeader = 0;

// The labels and buttons of the screens and cells.
inline const LabelStyle kIncomeType { .fontSize = 15 };
inline const LabelStyle kIncomePrice { .fontSize = 17 };
inline const LabelStyle kDivideDetail { .fontSize = 14, .wordWrap = true };
// Has no colour of its own: the profit cell sets green or orange with each fill, according to the
// status.
inline const LabelStyle kProfitPrice { .fontSize = 18 };

// The labels and buttons of the screens and cells.
inline const LabelStyle kIncomeTime { .fontSize = 13, .color = kGrey };
// An alignment value replaces the default as a whole, so the vertical flag has to be named along
// with the horizontal one.
inline const LabelStyle kIncomeMoney {
    .fontSize = 15, .color = kGreen, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kIncomeState { .fontSize = 13, .color = kGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter };
// Leaves the font size at the LabelStyle default.
inline const LabelStyle kBalance { .color = kOrange, .alignment = Qt::AlignRight | Qt::AlignVCenter };
inline const LabelStyle kBankName {
    .fontSize = 15, .color = kDarkGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const ButtonStyle kConfirmButton {
    .fontSize = 20, .bold = true, .titleColor = Palette::kWhite, .background = kGreen, .cornerRadius = 5
};
inline const LabelStyle kBankChoice { .color = kDarkGrey };
inline const LabelStyle kBankChoiceMark { .fontSize = 14, .color = kDarkGrey };
inline const LabelStyle kProfitCaption { .fontSize = 14, .color = kCaptionGrey, .alignment = Qt::AlignCenter };
inline const LabelStyle kProfitTotal { .fontSize = 30, .color = kOrange, .alignment = Qt::AlignCenter };
inline const LabelStyle kProfitValue { .fontSize = 20, .color = kDarkGrey, .alignment = Qt::AlignCenter };
inline const LabelStyle kProfitDetailCaption { .fontSize = 14, .color = kLightGrey };
// Wrapping is needed by the profit cell, which sizes this label to the height of its wrapped text.
inline const LabelStyle kProfitDetail { .fontSize = 14, .color = kValueGrey, .wordWrap = true };
inline const LabelStyle kProfitTime { .fontSize = 13, .color = kCaptionGrey };
// Used for the state line of the detail page, whose label is 14 high like the font size.
inline const LabelStyle kWithdrawState { .fontSize = 14, .color = kCaptionGrey };

} // namespace WalletStyle
