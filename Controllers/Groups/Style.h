#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the group screens, their contact chooser and their widgets.
namespace GroupsStyle {

inline const QColor kLightGrey88 = Palette::kMistGrey; // white 0.88
inline const QColor kActionTint = Palette::kTeal;
inline const QColor kClearButton = Palette::kClearBlue;
inline const QColor kDangerButton = Palette::kDangerRed;
inline const QColor kSearchBarBackground = Palette::kSearchBarBackground; // 0.747, 0.756, 0.751
inline const QColor kChooserFooter = Palette::withAlpha(Palette::kCellLine, 179);
inline const QColor kDoneButton = Palette::kDeepTeal;
inline const QColor kRemarkBackground = Palette::withAlpha(Palette::kRemarkGrey, 128); // white 0.3 at alpha 0.5
inline const QColor kFieldBorder = Palette::kFieldBorder;

inline const LabelStyle kRemark {
    .fontSize = 10, .color = Palette::kWhite, .alignment = Qt::AlignCenter, .wordWrap = true
};
inline const LabelStyle kSectionHeader { .fontSize = 14, .color = Palette::kBlack };
inline const LabelStyle kPermissionTitle { .fontSize = 14, .color = Palette::kBlack, .wordWrap = true };
inline const LabelStyle kPermissionNote { .fontSize = 12, .color = Palette::kCoolGrey, .wordWrap = true };
inline const LabelStyle kNoMore { .fontSize = 14, .color = Palette::kCoolGrey, .alignment = Qt::AlignCenter };

inline ButtonStyle kFooterButton(const QColor& background)
{
    return ButtonStyle { .fontSize = 17, .titleColor = Palette::kWhite, .background = background };
}
// Bar items: white on the app's green bar (the teal of the group screens is lost on it), teal while
// pressed.
inline const ButtonStyle kBarText { .fontSize = 14, .titleColor = Palette::kWhite, .pressedTitleColor = kActionTint };
inline const ButtonStyle kDone { .fontSize = 14, .titleColor = Palette::kWhite, .background = kDoneButton };

// The picture every member tile and chooser row shows.
inline constexpr auto kMemberPicture = "chatListCellHead.png";

// The chooser's footer strip, clear itself but not its children.
inline QString clearScrollAreaSheet()
{
    return QStringLiteral("QScrollArea { background: transparent; }");
}

// The group's name fields: white in a grey frame, the new group's a finer and rounder one.
inline QString newGroupNameSheet()
{
    return QStringLiteral("QLineEdit { background: %1; border: 0.5px solid %2; border-radius: 3px; font-size: 15px; }")
        .arg(Palette::css(Palette::kWhite), Palette::css(kFieldBorder));
}
inline QString subjectFieldSheet()
{
    return QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 5px; font-size: 15px; }")
        .arg(Palette::css(Palette::kWhite), Palette::css(kFieldBorder));
}

// The search bar's white field.
inline QString searchFieldSheet()
{
    return QStringLiteral("QLineEdit { background: %1; border-radius: 6px; font-size: 14px; }")
        .arg(Palette::css(Palette::kWhite));
}

// The doctor's certificate badges: white on green.
inline QString certificateBadgeSheet()
{
    return QStringLiteral("background-color: %1; color: %2; border-radius: 3px;")
        .arg(Palette::kGreen.name(), Palette::css(Palette::kWhite));
}

} // namespace GroupsStyle
