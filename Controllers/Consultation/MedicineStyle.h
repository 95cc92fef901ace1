/*
 * Holds the colours, font sizes and style sheets of the medicines picker and advice summary in one
 * place, built on the shared palette. The constants feed the label and button builders, while the
 * functions return style sheets or rich text with the values filled in.
 */
#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

#include <QColor>

// The look of the medicines picker and the advice summary.
namespace MedicineStyle {

inline const QColor kHairline = Palette::kHairline;
inline const QColor kOrange = Palette::kOrange;
inline const QColor kQuiet = Palette::kQuietGrey;
inline const QColor kSystemGrey = Palette::kMidGrey;
// Opaque here; GoodsView sets the alpha on its own copy while it animates.
inline const QColor kSheetBackdrop = Palette::kQuietGrey;

inline const LabelStyle kCategory {
    .fontSize = 15, .color = Palette::kBlack, .alignment = Qt::AlignCenter, .wordWrap = true
};
inline const LabelStyle kMedicineName { .fontSize = 16, .color = Palette::kText };
inline const LabelStyle kMedicineMaker { .fontSize = 13, .color = kQuiet };
inline const LabelStyle kBadge { .fontSize = 11, .color = Palette::kWhite, .alignment = Qt::AlignCenter };
inline const ButtonStyle kNextButton { .fontSize = 14,
    .titleColor = Palette::kWhite,
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3 };
inline constexpr int kCountFont = 14;
inline constexpr int kCountNumberFont = 17;

// The detail card.
inline const LabelStyle kCardHeader { .fontSize = 17, .color = Palette::kWhite };
inline const LabelStyle kCardBody { .fontSize = 17, .color = Palette::kBlack, .wordWrap = true };

// The advice summary.
inline const LabelStyle kCaption { .fontSize = 17, .color = kSystemGrey };
inline const LabelStyle kPharmacy { .fontSize = 17, .color = kQuiet };
inline const LabelStyle kPharmacyAddress { .fontSize = 17, .color = kQuiet, .wordWrap = true };
inline constexpr int kAdviceFont = 17;

// The detail card's white with round corners.
inline QString drugCardSheet()
{
    // The id selector limits the sheet to the widget named drugCard, so its children do not
    // inherit the background or the corners.
    return QStringLiteral("#drugCard { background: %1; border-radius: 3px; }").arg(Palette::css(Palette::kWhite));
}

// The cart's orange count badge, round at its side.
inline QString cartBadgeSheet(int side)
{
    // Half the side as radius makes a square badge a circle: side 16 gives 8. The division drops
    // the remainder, so 17 gives 8 too.
    return QStringLiteral("background: %1; border-radius: %2px;").arg(Palette::css(kOrange)).arg(side / 2);
}

// The bottom bar's count of chosen medicines, or that there is none yet.
inline QString chosenCountText(qsizetype entries)
{
    // Each arg call fills the lowest marker left, so the calls must follow the numbers and not the
    // places in the text. With 3 entries it reads 已选择3件药品, the 3 bold at 17px and the rest orange
    // at 14px.
    return QStringLiteral("<span style=\"font-size:%1px; color:%3\">已选择"
                          "<span style=\"font-size:%2px; font-weight:bold\">%4</span>件药品</span>")
        .arg(kCountFont)
        .arg(kCountNumberFont)
        .arg(Palette::css(kOrange))
        .arg(entries);
}
inline QString noneChosenText()
{
    return QStringLiteral("<span style=\"font-size:%1px; color:%2\">还未添加建议用药</span>")
        .arg(kCountFont)
        .arg(Palette::css(kQuiet));
}

} // namespace MedicineStyle
