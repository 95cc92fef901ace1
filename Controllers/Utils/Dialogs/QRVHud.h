#pragma once

#include "Platform/ui/ProgressHud.h"

// The progress HUD of the app's window: one instance for the whole process. Whoever uses it adds it
// to the window (addTo), configures it, shows and hides it; the account switch shows its progress and
// outcome here.
class QRVHud final : public platform::ProgressHud {
    Q_OBJECT
public:
    // Made on first use for the app's window; made again only if that window has gone with it.
    static QRVHud* sharedQRVHud();

private:
    explicit QRVHud(QWidget* window);
};
