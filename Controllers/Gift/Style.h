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

// The labels and buttons of the screens and cells.
inline const LabelStyle kGoodAtCaption { .fontSize = 14, .bold = true, .color = kGreen };
inline const LabelStyle kGoodAt {
    .fontSize = 14, .bold = true, .color = kBrown, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
inline const LabelStyle kGiftTitle { .fontSize = 17, .color = kTitle };
inline const LabelStyle kGiftSubtitle {
    .fontSize = 14, .color = kGrey, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
inline const LabelStyle kSectionHeader { .fontSize = 14, .color = kGrey };
inline const LabelStyle kCardGoodAtCaption { .fontSize = 10, .color = kGreen };
inline const LabelStyle kCardGoodAt {
    .fontSize = 10, .color = kBrown, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
inline const ButtonStyle kWaitingButton { .fontSize = 20,
    .titleColor = Palette::kWhite,
    .disabledTitleColor = Palette::kWhite,
    .background = kLightGray,
    .cornerRadius = 3 };
inline const LabelStyle kAddressHeader { .fontSize = 17, .color = kLightGray };

} // namespace GiftStyle
