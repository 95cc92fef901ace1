/*
 * Holds the one HUD in a QPointer, which turns null when it is destroyed, so the next call builds
 * another.
 */
#include "Controllers/Utils/Dialogs/QRVHud.h"

#include "Platform/ui/OverlayHost.h"

QRVHud::QRVHud(QWidget* window)
    : platform::ProgressHud(window)
{
    setObjectName(QStringLiteral("QRVHud"));
}

QRVHud* QRVHud::sharedQRVHud()
{
    static QPointer<QRVHud> shared;
    if (!shared)
        shared = new QRVHud(platform::OverlayHost::window());
    return shared;
}
