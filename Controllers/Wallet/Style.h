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
inline const LabelStyle kProfitPrice { .fontSize = 18 };

} // namespace WalletStyle
