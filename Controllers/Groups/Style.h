#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"

// The look of the group screens, their contact chooser and their widgets.
namespace GroupsStyle {

inline const QColor kLightGrey88 { 224, 224, 224 }; // white 0.88
inline const QColor kActionTint { 32, 134, 158 };
inline const QColor kClearButton { 87, 186, 205 };
inline const QColor kDangerButton { 191, 48, 49 };
inline const QColor kSearchBarBackground { 190, 193, 192 }; // 0.747, 0.756, 0.751
inline const QColor kChooserFooter { 207, 210, 213, 179 };
inline const QColor kDoneButton { 10, 82, 104 };
inline const QColor kRemarkBackground { 77, 77, 77, 128 }; // white 0.3 at alpha 0.5
inline const QColor kFieldBorder { 211, 211, 211 };

inline const LabelStyle kRemark { .fontSize = 10, .color = Qt::white, .alignment = Qt::AlignCenter, .wordWrap = true };
inline const LabelStyle kSectionHeader { .fontSize = 14, .color = Qt::black };
inline const LabelStyle kPermissionTitle { .fontSize = 14, .color = Qt::black, .wordWrap = true };
inline const LabelStyle kPermissionNote { .fontSize = 12, .color = Qt::gray, .wordWrap = true };
inline const LabelStyle kNoMore { .fontSize = 14, .color = Qt::gray, .alignment = Qt::AlignCenter };

inline ButtonStyle kFooterButton(const QColor& background)
{
    return ButtonStyle { .fontSize = 17, .titleColor = Qt::white, .background = background };
}
// Bar items: white on the app's green bar (the teal of the group screens is lost on it), teal while
// pressed.
inline const ButtonStyle kBarText { .fontSize = 14, .titleColor = Qt::white, .pressedTitleColor = kActionTint };
inline const ButtonStyle kDone { .fontSize = 14, .titleColor = Qt::white, .background = kDoneButton };

// The picture every member tile and chooser row shows.
inline constexpr auto kMemberPicture = "chatListCellHead.png";

} // namespace GroupsStyle
