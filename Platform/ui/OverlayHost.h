#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

// The app's window, on which window-wide overlays (HUDs, alerts, sheets) are laid. The window
// registers itself; without one, the first visible top-level widget serves.
class OverlayHost final {
public:
    static void setWindow(QWidget* window);
    static QWidget* window();
};

} // namespace platform
