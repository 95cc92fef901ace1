#pragma once

#include "Controllers/Base/AppStyle.h"

#include <QColor>

// The colours of the wallet and income screens.
namespace WalletStyle {

inline const QColor kOrange { 255, 127, 0 };
inline const QColor kGreen = AppStyle::kGreen;
inline const QColor kRed { 255, 0, 0 };
inline const QColor kGrey { 128, 128, 128 };
inline const QColor kCaptionGrey { 160, 160, 160 };
inline const QColor kValueGrey { 112, 112, 112 };
inline const QColor kLine { 210, 210, 210 };
inline const QColor kLightGrey { 170, 170, 170 };
inline const QColor kDarkGrey { 27, 27, 27 };

// Shown in place of "0.00001": the table's least section header.
inline constexpr int kLeastHeader = 0;

} // namespace WalletStyle
