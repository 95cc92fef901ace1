#pragma once

#include "Controllers/Utils/Builder.h"

#include <QColor>

// The look of the medicines picker and the advice summary.
namespace MedicineStyle {

inline const QColor kHairline { 210, 210, 210 };
inline const QColor kOrange { 221, 98, 45 };
inline const QColor kQuiet { 160, 160, 160 };
inline const QColor kSystemGrey { 128, 128, 128 };
inline const QColor kSheetBackdrop { 160, 160, 160 };

inline const LabelStyle kCategory {
    .fontSize = 15, .color = Qt::black, .alignment = Qt::AlignCenter, .wordWrap = true
};
inline const LabelStyle kMedicineName { .fontSize = 16, .color = QColor(51, 51, 51) };
inline const LabelStyle kMedicineMaker { .fontSize = 13, .color = kQuiet };
inline const LabelStyle kBadge { .fontSize = 11, .color = Qt::white, .alignment = Qt::AlignCenter };
inline const ButtonStyle kNextButton { .fontSize = 14,
    .titleColor = Qt::white,
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3 };
inline constexpr int kCountFont = 14;
inline constexpr int kCountNumberFont = 17;

// The detail card.
inline const LabelStyle kCardHeader { .fontSize = 17, .color = Qt::white };
inline const LabelStyle kCardBody { .fontSize = 17, .color = Qt::black, .wordWrap = true };

// The advice summary.
inline const LabelStyle kCaption { .fontSize = 17, .color = kSystemGrey };
inline const LabelStyle kPharmacy { .fontSize = 17, .color = kQuiet };
inline const LabelStyle kPharmacyAddress { .fontSize = 17, .color = kQuiet, .wordWrap = true };
inline constexpr int kAdviceFont = 17;

} // namespace MedicineStyle
