#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the Help screens' labels and buttons.
namespace HelpStyle {

// The labels and buttons of the screens and cells.
inline const LabelStyle kEmptyNote { .color = AppStyle::kGreen, .alignment = Qt::AlignCenter };

} // namespace HelpStyle
