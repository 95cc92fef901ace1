#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"

// The look of the friend screens: the add-friend menu, the add-friend screen, the friend details, the
// address book and the friend QR card.
namespace FriendsStyle {

inline const QColor kHairline { 221, 221, 221 };
inline const QColor kLightGrey { 153, 153, 153 };
inline const QColor kGroupedBackground { 239, 239, 244 };
inline const QColor kNoticeOrange { 221, 98, 45 };
inline const QColor kCover { 0, 0, 0, 128 };

// The drop-down menu's items: a black title beside the item's picture.
inline const ButtonStyle kMenuItem { .fontSize = 15, .titleColor = Qt::black };
inline const LabelStyle kRowText { .fontSize = 16, .color = Qt::black };
inline const LabelStyle kHeader { .fontSize = 15, .color = kLightGrey };
inline const LabelStyle kEmptyHeader { .fontSize = 15, .color = AppStyle::kGreen, .alignment = Qt::AlignCenter };
inline const LabelStyle kName { .fontSize = 17, .color = Qt::black };
inline const LabelStyle kPhone { .fontSize = 14, .color = kLightGrey };
inline const LabelStyle kMessageLabel { .fontSize = 16, .color = kLightGrey };
inline const LabelStyle kNotice {
    .fontSize = 14, .color = kNoticeOrange, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
inline const LabelStyle kQrHint { .fontSize = 15, .color = Qt::black, .alignment = Qt::AlignCenter };
inline const LabelStyle kSectionTitle { .fontSize = 15, .color = kLightGrey };

// The row button: "添加" and "接受" white on green; "等待验证" and "已添加" grey on nothing.
inline const ButtonStyle kRowAction { .fontSize = 15,
    .titleColor = Qt::white,
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3 };
inline const ButtonStyle kRowSettled { .fontSize = 15, .titleColor = kLightGrey, .cornerRadius = 3 };

} // namespace FriendsStyle
