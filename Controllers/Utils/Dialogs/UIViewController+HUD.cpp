/*
 * Shows progress and short hints through ProgressHud. A progress HUD is tied to its screen by a
 * small named child object with a weak pointer: showHudInView() makes that child when needed, and
 * HUD() and hideHud() look it up again. Hints go straight to the app's window and are tied to no
 * screen.
 */
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"

#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/ProgressHud.h"

#include <QPointer>

namespace UIViewControllerHUD {

namespace {
constexpr auto kSlotName = "HUD";

// The screen's reference to its HUD, living as long as the screen.
class HudSlot final : public QObject {
public:
    explicit HudSlot(QObject* owner)
        : QObject(owner)
    {
        setObjectName(QString::fromLatin1(kSlotName));
    }
    QPointer<platform::ProgressHud> hud;
};

HudSlot* slotOf(const QObject* controller, bool create)
{
    if (!controller)
        return nullptr;
    for (QObject* child : controller->children())
        if (child->objectName() == QLatin1String(kSlotName))
            if (auto* slot = dynamic_cast<HudSlot*>(child))
                return slot;
    // Lookups pass false and leave the screen unchanged; only showing a HUD adds the child.
    return create ? new HudSlot(const_cast<QObject*>(controller)) : nullptr;
}
} // namespace

void showHudInView(QObject* controller, QWidget* view, const QString& hint)
{
    if (!view)
        return;
    auto* hud = new platform::ProgressHud(view);
    hud->setLabelText(hint);
    hud->show(true);
    // With a null controller the HUD still appears, but HUD() and hideHud() cannot reach it later.
    if (HudSlot* slot = slotOf(controller, true))
        slot->hud = hud;
}

void hideHud(QObject* controller)
{
    if (platform::ProgressHud* hud = HUD(controller))
        hud->hide(true);
}

platform::ProgressHud* HUD(const QObject* controller)
{
    HudSlot* slot = slotOf(controller, false);
    return slot ? slot->hud.data() : nullptr;
}

platform::ProgressHud* showHint(const QString& text)
{
    return showHint(text, 0);
}

platform::ProgressHud* showHint(const QString& text, int yOffset)
{
    QWidget* window = platform::OverlayHost::window();
    if (!window)
        return nullptr;
    auto* hud = new platform::ProgressHud(window);
    hud->setUserInteractionEnabled(false);
    hud->setMode(platform::ProgressHud::Mode::Text);
    hud->setLabelText(text);
    hud->setMargin(10);
    // The older 4-inch phone kept hints a little lower.
    hud->setYOffset((window->height() == 568 ? 200 : 150) + yOffset);
    // No screen keeps a hint, so it has to leave the window by itself once the delayed hide is
    // over.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    hud->hide(true, 2000);
    return hud;
}

} // namespace UIViewControllerHUD
