/*
 * Holds label and button styles as shared constants, so that screens using the same one change
 * together. A field not named in a style keeps the default of LabelStyle or ButtonStyle, and the
 * fields must be named in the order those structs declare them.
 */
#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the Profile screens' labels and buttons.
namespace ProfileStyle {

// The labels and buttons of the screens and cells.
inline const ButtonStyle kDone { .titleColor = AppStyle::kGreen, .pressedTitleColor = AppStyle::kPressedGreen };
inline const LabelStyle kEmptyStatus { .fontSize = 16, .color = Palette::kPaleGreen, .alignment = Qt::AlignCenter };
// Gives no font size, so the default of LabelStyle applies.
inline const LabelStyle kAddHint { .color = Palette::kOrange, .alignment = Qt::AlignCenter };
inline const LabelStyle kClearHint { .fontSize = 15, .color = Palette::kSecondaryText, .alignment = Qt::AlignCenter };
// The title changes colour while pressed; no background is set.
inline const ButtonStyle kExample {
    .fontSize = 15, .titleColor = Palette::kLineGreen, .pressedTitleColor = Palette::kSecondaryText
};
inline const LabelStyle kHeaderName { .fontSize = 18, .color = Palette::kDark };
inline const LabelStyle kHeaderDetail { .fontSize = 14, .color = Palette::kSecondaryText };
inline const LabelStyle kHeaderBadge { .fontSize = 13, .color = Palette::kSecondaryText, .alignment = Qt::AlignCenter };
inline const LabelStyle kHeaderField { .fontSize = 14 };
inline const LabelStyle kHeaderState { .fontSize = 13 };
// Unlike the two button styles above, this one fills the button and rounds its corners.
inline const ButtonStyle kChangeLogin {
    .fontSize = 20, .titleColor = Palette::kWhite, .background = AppStyle::kGreen, .cornerRadius = 3
};

inline const LabelStyle kCaption { .color = Palette::kCaptionOrange };
inline const LabelStyle kSampleCaption {
    .fontSize = 20, .color = Palette::kSecondaryText, .alignment = Qt::AlignCenter
};

} // namespace ProfileStyle
