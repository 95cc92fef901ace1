/*
 * Finishes a sent message by publishing the server's record as a notification and then closing the
 * screen after a delay.
 */
#include "Controllers/Orders/Detail/MessageSent.h"

#include "Controllers/Orders/Detail/OrderMessagePaths.h"
#include "Models/Orders/MessageAdviceModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ViewController.h"

namespace MessageSent {

void announceAndLeave(platform::ViewController* screen, const BaseInfoPtr& response, bool toRoot)
{
    using platform::Services;
    // The notification needs a response of the message type; without one nothing is posted, but
    // the screen still leaves.
    if (const auto message = record_cast<MessageAdviceModel>(response))
        Services::notifications().post(
            QString::fromLatin1(k_Notyfication_leaveMsg), QVariant::fromValue(BaseInfoPtr(message)));
    Services::scheduler().schedule(
        1000, screen,
        [screen, toRoot] {
            // The navigation controller is looked up when the delay ends, so a screen that no
            // longer has one by then is left alone.
            platform::NavigationController* nav = screen->navigationController();
            if (!nav)
                return;
            if (toRoot)
                nav->popToRootViewController(true);
            else
                nav->popViewController(true);
        },
        false);
}

} // namespace MessageSent
