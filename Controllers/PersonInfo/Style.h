#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the PersonInfo screens' labels and buttons.
namespace PersonInfoStyle {

// The labels and buttons of the screens and cells.
inline const LabelStyle kRowValue {
    .fontSize = 15, .color = Palette::kLightGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kFooterNote {
    .fontSize = 15, .color = Palette::kQuietGrey, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
inline const LabelStyle kChooseHint { .fontSize = 14, .color = Palette::kAccentOrange, .alignment = Qt::AlignCenter };

} // namespace PersonInfoStyle
