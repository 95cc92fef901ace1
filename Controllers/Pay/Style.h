#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the Pay screens' labels and buttons.
namespace PayStyle {

// The labels and buttons of the screens and cells.
inline const LabelStyle kHeaderCaption { .fontSize = 17, .color = Palette::kAccentOrange };
inline const ButtonStyle kPayButton { .fontSize = 20,
    .titleColor = Palette::kWhite,
    .background = AppStyle::kGreen,
    .pressedBackground = AppStyle::kPressedGreen,
    .cornerRadius = 3 };

} // namespace PayStyle
