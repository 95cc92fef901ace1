/*
 * Builds ready-made HUDs over a given view or, without one, over the app's window, and returns
 * them already showing. The icon HUDs and the low toast start their own hide timer; the message
 * HUD stays until it is told to hide. Each is set to be removed once hidden.
 */
#include "Controllers/Utils/Dialogs/ProgressHud+Add.h"

#include "Platform/ui/MainScreen.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/ProgressHud.h"

#include <QLabel>

namespace ProgressHudAdd {

namespace {
QWidget* hostFor(QWidget* view)
{
    return view ? view : platform::OverlayHost::window();
}
} // namespace

platform::ProgressHud* show(const QString& text, const QString& icon, QWidget* view)
{
    QWidget* host = hostFor(view);
    // With neither a view nor an app window there is nothing to cover, so callers must be ready
    // for null.
    if (!host)
        return nullptr;
    auto* hud = new platform::ProgressHud(host);
    hud->setLabelText(text);
    auto* image = new QLabel;
    image->setPixmap(platform::ProgressHud::bundleImage(icon));
    image->resize(37, 37);
    hud->setCustomView(image);
    hud->setMode(platform::ProgressHud::Mode::CustomView);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    hud->hide(true, 700);
    return hud;
}

platform::ProgressHud* showError(const QString& text, QWidget* view)
{
    return show(text, QStringLiteral("error.png"), view);
}

platform::ProgressHud* showSuccess(const QString& text, QWidget* view)
{
    return show(text, QStringLiteral("success.png"), view);
}

platform::ProgressHud* showMessag(const QString& text, QWidget* view)
{
    QWidget* host = hostFor(view);
    if (!host)
        return nullptr;
    auto* hud = new platform::ProgressHud(host);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setDimBackground(true);
    hud->show(true);
    return hud;
}

platform::ProgressHud* showLowerInfo(const QString& text, int fontPixelSize, QWidget* view)
{
    QWidget* host = hostFor(view);
    if (!host)
        return nullptr;
    auto* hud = new platform::ProgressHud(host);
    hud->setMode(platform::ProgressHud::Mode::Text);
    hud->setLabelText(text);
    // Starts from the HUD's own font and changes just its pixel size, so the family and weight
    // stay.
    QFont f = hud->labelFont();
    f.setPixelSize(fontPixelSize);
    hud->setLabelFont(f);
    hud->setDimBackground(false);
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    // The offset follows the screen height, not the host's: a 640 high screen gives 640 / 2 - 55 =
    // 265.
    hud->setYOffset(platform::MainScreen::main().height() / 2 - 55);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    hud->hide(true, 1000);
    return hud;
}

} // namespace ProgressHudAdd
