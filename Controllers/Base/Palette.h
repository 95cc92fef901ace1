#pragma once

#include "Platform/ui/Palette.h"

#include <QColor>

// Every colour the app's screens paint with, named by what it is for. Colours that look alike but
// differ by a step are kept apart: each screen keeps the exact colour it has always shown.
namespace Palette {

using platform::palette::css;
using platform::palette::kBlack;
using platform::palette::kWhite;
using platform::palette::withAlpha;

// The brand green and its shades.
using platform::palette::kGreen;
inline const QColor kPressedGreen { 40, 147, 74 };
// Lines, the nearby pin, replies and the approved state draw a green one step off the brand's.
inline const QColor kLineGreen { 34, 172, 56 };
inline const QColor kTabGreen { 33, 171, 55 };
inline const QColor kPaleGreen { 172, 213, 152 };
inline const QColor kFrameGreen { 172, 212, 153 };
inline const QColor kSoftGreen { 137, 201, 151 };
inline const QColor kTipGreen { 65, 181, 96 };
inline const QColor kMintBackground { 240, 248, 241 };

// Text, darkest first. The dark of titles is also the HUD's background.
using platform::palette::kDark;
inline const QColor kNavyText { 45, 57, 75 };
inline const QColor kTitleGrey { 50, 50, 50 };
inline const QColor kText { 51, 51, 51 };
inline const QColor kRemarkGrey { 77, 77, 77 };
inline const QColor kDeepGrey { 85, 85, 85 };
inline const QColor kDimText { 102, 102, 102 };
inline const QColor kNewsGrey { 111, 111, 111 };
inline const QColor kSecondaryText { 112, 112, 112 };
inline const QColor kMidGrey { 128, 128, 128 };
using platform::palette::kGreyText;
inline const QColor kListGrey { 150, 150, 150 };
inline const QColor kFaintText { 153, 153, 153 };
using platform::palette::kQuietGrey;
// Qt's own grey, a shade bluer than the quiet grey: chat names, times and activity wheels.
inline const QColor kCoolGrey { 160, 160, 164 };
inline const QColor kLightGrey { 170, 170, 170 };
inline const QColor kCaptionGrey { 180, 180, 180 };
inline const QColor kPlaceholder { 187, 187, 187 };
inline const QColor kSearchBarBackground { 190, 193, 192 };
inline const QColor kSilver { 192, 192, 192 };
inline const QColor kBorderGrey { 200, 200, 200 };
inline const QColor kSearchFieldGrey { 201, 201, 206 };
inline const QColor kSandLine { 207, 200, 188 };
inline const QColor kCellLine { 207, 210, 213 };
// Chat's text field border, given as a fraction.
inline const QColor kInputBorder = QColor::fromRgbF(0.8, 0.8, 0.8);

// Lines and backgrounds, darkest first.
using platform::palette::kHairline;
inline const QColor kFieldBorder { 211, 211, 211 };
using platform::palette::kSelectedGrey;
inline const QColor kAlertLine { 218, 218, 218 };
using platform::palette::kDivider;
inline const QColor kLightHairline { 221, 221, 221 };
inline const QColor kMistGrey { 224, 224, 224 };
using platform::palette::kPaleGrey;
using platform::palette::kPressedGrey;
inline const QColor kAlertFill { 233, 233, 233 };
using platform::palette::kGroupedBackground;
inline const QColor kPanelGrey { 240, 240, 240 };
inline const QColor kToolbarBackground { 240, 242, 247 };
using platform::palette::kBackground;
using platform::palette::kBarGrey;
using platform::palette::kPressedWhite;
inline const QColor kCreamBackground { 253, 252, 228 };
inline const QColor kNoticeBackground { 255, 248, 225 };

// Oranges and browns.
inline const QColor kOrange { 221, 98, 45 };
inline const QColor kAccentOrange { 255, 127, 0 };
inline const QColor kPressedAccentOrange { 230, 110, 0 };
inline const QColor kCaptionOrange { 255, 128, 0 };
inline const QColor kSystemOrange { 255, 149, 0 };
inline const QColor kGuideOrange { 255, 78, 0 };
inline const QColor kBrown { 153, 102, 51 };
inline const QColor kNoticeBrown { 153, 102, 0 };

// Reds.
inline const QColor kRed { 255, 0, 0 };
using platform::palette::kSystemRed;
inline const QColor kDeepRed { 211, 37, 46 };
inline const QColor kRejectRed { 255, 52, 52 };
inline const QColor kPressedRejectRed { 203, 38, 42 };
inline const QColor kDangerRed { 191, 48, 49 };
inline const QColor kSoftRed { 255, 120, 120 };

// Blues.
using platform::palette::kLinkBlue;
inline const QColor kDeepTeal { 10, 82, 104 };
inline const QColor kTeal { 32, 134, 158 };
inline const QColor kClearBlue { 87, 186, 205 };
// The alert title's blue, given as a fraction.
inline const QColor kTitleBlue = QColor::fromRgbF(0, 0.5, 1, 1);

} // namespace Palette
