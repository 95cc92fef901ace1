#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"

// The look of the shared widgets: cells, sheets, dialogs and the app's action buttons.
namespace UtilsStyle {

// The body text of the phone's labels and cells.
inline const LabelStyle kBody {};
// A cell's text that wraps onto as many lines as it needs, from the top.
inline const LabelStyle kWrappedBody { .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true };

// The full-width action buttons (Global): a 20-point title on a rounded background.
inline const ButtonStyle kActionButton { .fontSize = 20, .cornerRadius = 3 };

// The share panel.
inline const LabelStyle kSheetTitle { .fontSize = 16 };
inline const LabelStyle kSheetTargetTitle { .fontSize = 12, .color = Qt::black, .alignment = Qt::AlignCenter };
inline const QColor kSheetSeparator { 210, 210, 210 };

// The tip dialog: a white title on a green header above a black message.
inline const LabelStyle kTipTitle { .color = Qt::white };
inline const LabelStyle kTipMessage { .fontSize = 16, .color = Qt::black, .wordWrap = true };

} // namespace UtilsStyle
