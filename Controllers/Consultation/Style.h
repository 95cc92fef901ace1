#pragma once

#include "Controllers/Utils/Builder.h"

#include <QColor>

// The look of the video consultation screens and the quick consultations.
namespace ConsultationStyle {

inline const QColor kHudBackground { 27, 27, 27 };

// The invitation.
inline const QColor kRejectBackground { 255, 52, 52 };
inline const QColor kRejectPressed { 203, 38, 42 };
inline const ButtonStyle kRejectButton { .fontSize = 20,
    .titleColor = Qt::white,
    .background = kRejectBackground,
    .pressedBackground = kRejectPressed,
    .cornerRadius = 3 };
inline const ButtonStyle kAcceptButton { .fontSize = 20,
    .titleColor = Qt::white,
    .disabledTitleColor = QColor(255, 255, 255, 150),
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3 };
inline constexpr int kInvitationFont = 17;
inline const LabelStyle kPatientLine { .fontSize = 15, .color = QColor(112, 112, 112), .alignment = Qt::AlignCenter };
inline const LabelStyle kInvitationTitle {
    .fontSize = 22, .bold = true, .color = QColor(51, 51, 51), .alignment = Qt::AlignCenter
};

// The meeting overlay.
inline const QColor kOverlayText { 229, 229, 229 };
inline const QColor kOverlayBar { 0, 0, 0, 128 };
inline const LabelStyle kOverlayName { .fontSize = 20, .color = kOverlayText };
inline const LabelStyle kOverlayClock { .fontSize = 14, .color = kOverlayText };
inline const ButtonStyle kOverlayEnd {
    .fontSize = 17, .titleColor = Qt::red, .pressedTitleColor = QColor(255, 120, 120)
};

// The advice screen.
inline const QColor kHairline { 210, 210, 210 };
inline const QColor kChipText { 112, 112, 112 };
inline constexpr int kAdviceFont = 17;

// The quick consultations.
inline const QColor kOrange { 221, 98, 45 };
inline const QColor kLineGreen { 34, 172, 56 };

} // namespace ConsultationStyle
