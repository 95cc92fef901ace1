#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

#include <QColor>

// The colours and texts the gift screens share.
namespace GiftStyle {

inline const QColor kGreen = AppStyle::kGreen;
inline const QColor kBackground = AppStyle::kBackground;
inline const QColor kLine = Palette::kHairline;
inline const QColor kTitle = Palette::kDark;
inline const QColor kGrey = Palette::kSecondaryText;
// The phone's named colours.
inline const QColor kLightGray = Palette::kLightGrey;
inline const QColor kBrown = Palette::kBrown;

// Posted by the request form after a submission; the list and the desk card read the gift again.
inline constexpr auto K_Notyfication_ChangeGoodAt = "K_Notyfication_ChangeGoodAt";
inline constexpr auto kSlowNetworkText = "网络过慢，请稍候重试";

// The labels and buttons of the screens and cells.
inline const LabelStyle kDoctorName { .fontSize = 24, .bold = true, .color = Palette::kWhite };

} // namespace GiftStyle
