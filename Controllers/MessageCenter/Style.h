#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the MessageCenter screens' labels and buttons.
namespace MessageCenterStyle {

// The labels and buttons of the screens and cells.
inline const LabelStyle kDate { .fontSize = 13, .color = Palette::kLightGrey };
inline const LabelStyle kBadge { .fontSize = 13, .color = Palette::kWhite, .alignment = Qt::AlignCenter };
inline const LabelStyle kEmptyStatus { .color = Palette::kPaleGreen, .alignment = Qt::AlignCenter };

} // namespace MessageCenterStyle
