#pragma once

class ClinicModel;

namespace platform {
class ViewController;
}

// What both clinic drawers do once a choice is announced: the messages counter opens the order inside
// the drawer and selects the orders tab behind it; another counter closes the drawer on the orders tab;
// a plain choice only closes the drawer.
namespace ClinicDrawerRouting {

void afterChoice(platform::ViewController* drawerScreen, const ClinicModel& clinic, int via);
// The tab bar behind the drawer shows the orders.
void selectOrdersTab(platform::ViewController* drawerScreen);

} // namespace ClinicDrawerRouting
