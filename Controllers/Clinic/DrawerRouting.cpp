/*
 * Moves the drawer and the tab bar behind it once a clinic has been chosen, depending on the kind
 * of tap passed in via. Both functions start from the drawer's screen, look up its controllers and
 * skip the steps whose controller is absent.
 */
#include "Controllers/Clinic/DrawerRouting.h"

#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Orders/Detail/OrderDetail.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/NavigationController.h"
#include "Session/ClinicChoice.h"

namespace ClinicDrawerRouting {

void afterChoice(platform::ViewController* drawerScreen, const ClinicModel& clinic, int via)
{
    if (via == BackToOrderList::kMessages) {
        // Created without a parent, so if there is no navigation controller to push it on, it must
        // be deleted here or it would leak.
        auto* detail = new OrderDetail;
        detail->setFromLeft(QString::fromLatin1(OrderDetail::kFromLeft));
        detail->setOrderId(clinic.message_order_id);
        if (platform::NavigationController* nav = drawerScreen->navigationController())
            nav->pushViewController(detail, true);
        else
            delete detail;
        selectOrdersTab(drawerScreen);
        return;
    }
    if (platform::DrawerController* drawer = drawerScreen->drawerController())
        drawer->closeDrawer(true);
    if (via != 0)
        selectOrdersTab(drawerScreen);
}

void selectOrdersTab(platform::ViewController* drawerScreen)
{
    platform::DrawerController* drawer = drawerScreen->drawerController();
    if (!drawer)
        return;
    // The cast gives null for a missing centre or one of another type, and the tabs are then left
    // alone.
    if (auto* tabs = qobject_cast<BaseTabBarViewController*>(drawer->centerViewController())) {
        tabs->setSelectedIndex(1);
        tabs->selectBtnIndex(1);
    }
}

} // namespace ClinicDrawerRouting
