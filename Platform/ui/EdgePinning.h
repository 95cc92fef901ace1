#pragma once

#include <QMargins>
#include <QWidget>

namespace platform {

// Keeps the view over its parent's whole area, less the insets, as the parent is resized (the
// phone's four edge constraints).
void pinToParentEdges(QWidget* view, const QMargins& insets = {});

} // namespace platform
