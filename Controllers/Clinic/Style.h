/*
 * Gathers label and button styles as inline constants, so every source file that includes them
 * shares one object and needs no separate definition. Each names just the fields it sets and
 * leaves the rest at the defaults of LabelStyle or ButtonStyle. Designated initializers must
 * follow the order in which those structs declare their fields, so a new field goes in its
 * declared place.
 */
#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the Clinic screens' labels and buttons.
namespace ClinicStyle {

// The labels and buttons of the screens and cells.
inline const ButtonStyle kAccept { .fontSize = 17,
    .titleColor = Palette::kWhite,
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3 };
inline const ButtonStyle kCounterButton { .fontSize = 14, .cornerRadius = 3 };
inline const LabelStyle kLengthLimit {
    .fontSize = 14, .color = Palette::kPlaceholder, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kMemberName { .fontSize = 17, .color = Palette::kBlack };
inline const LabelStyle kAuditBadge { .fontSize = 14, .alignment = Qt::AlignCenter };
// Does not ask for wrapping, unlike the services style in QRVDoctorCell.cpp, which is otherwise
// the same.
inline const LabelStyle kMemberServices {
    .fontSize = 14, .color = Palette::kSecondaryText, .alignment = Qt::AlignLeft | Qt::AlignBottom
};
inline const LabelStyle kManagerName { .fontSize = 17, .color = Palette::kDark };
inline const LabelStyle kPhone { .fontSize = 17, .color = Palette::kSecondaryText };
inline const LabelStyle kSubTitle { .fontSize = 14, .color = Palette::kSecondaryText, .wordWrap = true };
inline const LabelStyle kNote {
    .fontSize = 15, .color = Palette::kQuietGrey, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
// Sets no font size, so a changed default in LabelStyle would resize these values.
inline const LabelStyle kRowValue { .color = Palette::kLightGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter };
inline const LabelStyle kGreenCaption { .fontSize = 17, .color = AppStyle::kGreen };
inline const LabelStyle kDoctorName { .fontSize = 20, .color = Palette::kDark };
inline const LabelStyle kWhichHospital { .fontSize = 14, .color = Palette::kSecondaryText };
inline const LabelStyle kState { .fontSize = 14, .color = Palette::kCoolGrey };
inline const LabelStyle kServiceHeader { .fontSize = 16, .color = AppStyle::kGreen };
// Used for the title in TreatItemCell, with the colour left at the default.
inline const LabelStyle kTreatItem { .fontSize = 16 };

} // namespace ClinicStyle
