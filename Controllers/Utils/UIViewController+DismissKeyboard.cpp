/*
 * Lets a tap on the screen end editing while the keyboard is shown. Setup makes the tap recogniser
 * but leaves it unattached; the show notification attaches it to the screen's view and the hide
 * notification detaches it again.
 */
#include "Controllers/Utils/UIViewController+DismissKeyboard.h"

#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/ViewController.h"

namespace UIViewControllerDismissKeyboard {

void setupForDismissKeyboard(platform::ViewController* controller)
{
    if (!controller)
        return;
    // The recogniser lives with the screen; the observers go with it too, so nothing outlives it.
    auto* tap = new platform::TapGestureRecognizer(controller);
    // The lambdas hold QPointers, which turn null when their object is destroyed, so a late call
    // does nothing.
    QPointer<platform::ViewController> weak(controller);
    QObject::connect(tap, &platform::GestureRecognizer::triggered, controller, [weak](platform::GestureRecognizer* r) {
        // Other states the recogniser reports are passed over, so that editing ends on a completed
        // tap only.
        if (weak && r->state() == platform::GestureRecognizer::Recognized)
            tapAnywhereToDismissKeyboard(weak);
    });
    QPointer<platform::TapGestureRecognizer> recogniser(tap);
    auto& center = platform::Services::notifications();
    center.addObserver(UIKeyboardWillShowNotification, controller, [weak, recogniser](const platform::Notification&) {
        // The view is asked for at each showing, so setup does not need it yet.
        if (weak && recogniser)
            recogniser->attach(weak->view());
    });
    center.addObserver(UIKeyboardWillHideNotification, controller, [recogniser](const platform::Notification&) {
        if (recogniser)
            recogniser->detach();
    });
}

void tapAnywhereToDismissKeyboard(platform::ViewController* controller)
{
    if (controller)
        controller->endEditing();
}

} // namespace UIViewControllerDismissKeyboard
