#pragma once

#include "Controllers/Base/AppStyle.h"

#include <QColor>

// The colours and texts the gift screens share.
namespace GiftStyle {

inline const QColor kGreen = AppStyle::kGreen;
inline const QColor kBackground = AppStyle::kBackground;
inline const QColor kLine { 210, 210, 210 };
inline const QColor kTitle { 27, 27, 27 };
inline const QColor kGrey { 112, 112, 112 };
// The phone's named colours.
inline const QColor kLightGray { 170, 170, 170 };
inline const QColor kBrown { 153, 102, 51 };

// Posted by the request form after a submission; the list and the desk card read the gift again.
inline constexpr auto K_Notyfication_ChangeGoodAt = "K_Notyfication_ChangeGoodAt";
inline constexpr auto kSlowNetworkText = "网络过慢，请稍候重试";

} // namespace GiftStyle
