#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"

// The look of the friend screens: the add-friend menu, the add-friend screen, the friend details, the
// address book and the friend QR card.
namespace FriendsStyle {

using UtilsStyle::addFriendView::kHairline;
inline const QColor kLightGrey = Palette::kFaintText;
inline const QColor kGroupedBackground = Palette::kGroupedBackground;
inline const QColor kNoticeOrange = Palette::kOrange;
using UtilsStyle::addFriendView::kCover;

inline const LabelStyle kRowText { .fontSize = 16, .color = Palette::kBlack };
inline const LabelStyle kHeader { .fontSize = 15, .color = kLightGrey };
inline const LabelStyle kEmptyHeader { .fontSize = 15, .color = AppStyle::kGreen, .alignment = Qt::AlignCenter };
inline const LabelStyle kName { .fontSize = 17, .color = Palette::kBlack };
inline const LabelStyle kPhone { .fontSize = 14, .color = kLightGrey };
inline const LabelStyle kMessageLabel { .fontSize = 16, .color = kLightGrey };
inline const LabelStyle kNotice {
    .fontSize = 14, .color = kNoticeOrange, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
inline const LabelStyle kQrHint { .fontSize = 15, .color = Palette::kBlack, .alignment = Qt::AlignCenter };
inline const LabelStyle kSectionTitle { .fontSize = 15, .color = kLightGrey };

// The row button: "添加" and "接受" white on green; "等待验证" and "已添加" grey on nothing.
inline const ButtonStyle kRowAction { .fontSize = 15,
    .titleColor = Palette::kWhite,
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3 };
inline const ButtonStyle kRowSettled { .fontSize = 15, .titleColor = kLightGrey, .cornerRadius = 3 };

// The notice's orange frame.
inline QString noticeFrameSheet()
{
    return QStringLiteral("border: 1px solid %1;").arg(Palette::css(kNoticeOrange));
}

} // namespace FriendsStyle
