/*
 * Names the colours, fonts and button looks that the consultation screens share, mapping palette
 * entries to roles so that a screen refers to the role. The constants are `inline`, so every
 * source file that includes them uses the same objects. The styles use designated initialisers:
 * fields must follow the order of the struct's declaration, and those left out keep their
 * defaults.
 */
#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

#include <QColor>

// The look of the video consultation screens and the quick consultations.
namespace ConsultationStyle {

inline const QColor kHudBackground = Palette::kDark;

// The invitation.
inline const QColor kRejectBackground = Palette::kRejectRed;
inline const QColor kRejectPressed = Palette::kPressedRejectRed;
inline const ButtonStyle kRejectButton { .fontSize = 20,
    .titleColor = Palette::kWhite,
    .background = kRejectBackground,
    .pressedBackground = kRejectPressed,
    .cornerRadius = 3 };
// The faded title matters here: `ZoomVc` keeps this button disabled until the first good status
// answer.
inline const ButtonStyle kAcceptButton { .fontSize = 20,
    .titleColor = Palette::kWhite,
    .disabledTitleColor = Palette::withAlpha(Palette::kWhite, 150),
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3 };
// A bare size, because the invitation line is an attributed text that builds its own font.
inline constexpr int kInvitationFont = 17;
inline const LabelStyle kPatientLine { .fontSize = 15, .color = Palette::kSecondaryText, .alignment = Qt::AlignCenter };
inline const LabelStyle kInvitationTitle {
    .fontSize = 22, .bold = true, .color = Palette::kText, .alignment = Qt::AlignCenter
};

// The meeting overlay.
inline const QColor kOverlayText = Palette::kPaleGrey;
// An alpha of 128 out of 255 is about half, so the meeting picture shows through the bar.
inline const QColor kOverlayBar = Palette::withAlpha(Palette::kBlack, 128);
inline const LabelStyle kOverlayName { .fontSize = 20, .color = kOverlayText };
inline const LabelStyle kOverlayClock { .fontSize = 14, .color = kOverlayText };
inline const ButtonStyle kOverlayEnd {
    .fontSize = 17, .titleColor = Palette::kRed, .pressedTitleColor = Palette::kSoftRed
};

// The advice screen.
inline const QColor kHairline = Palette::kHairline;
inline const QColor kChipText = Palette::kSecondaryText;
inline constexpr int kAdviceFont = 17;

// The quick consultations.
inline const QColor kOrange = Palette::kOrange;
inline const QColor kLineGreen = Palette::kLineGreen;

// The labels and buttons of the screens and cells.
inline const ButtonStyle kNext {
    .fontSize = 20, .titleColor = Palette::kWhite, .background = Palette::kLineGreen, .cornerRadius = 3
};

} // namespace ConsultationStyle
