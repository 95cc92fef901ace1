#pragma once

class BaseTabBarViewController;

namespace platform {
class DrawerController;
}

// The main UI of a signed-in account: the side-drawer container with the root tab bar in the centre
// and the role's clinic drawer, in a plain navigation controller, on the left.
class MainUI final {
public:
    // The drawer opens to the full screen width; no gesture opens it (only a pan on the centre's
    // navigation bar would, and the tab bar in the centre has none), every closing gesture is on.
    // With `selectProfileTab` the fourth tab is selected. The caller makes it the window's root.
    static platform::DrawerController* build(bool isDoctor, bool selectProfileTab = false);
    // The root tab bar with the four tabs of the stored role.
    static BaseTabBarViewController* tabBar();
    // Connects the services tab's rows to the page of each kind of service.
    static void connectServicePages();
    // Tells the list screens which screens their rows open (the chat of an order or a friend).
    static void installScreenMakers();
    // Connects the service pages' rows to the editors of a service's fields.
    static void connectServiceEditors();
    // Connects the profile tab's wallet and income rows to their screens.
    static void connectWalletPages();
    // Connects the profile tab's header to the account's information page.
    static void connectPersonInfo();
    // Connects the clinic tab and the managers list to the membership screens.
    static void connectClinicMembership();
    // Connects the clinic tab's header row to the clinic's page, and its managers row to their list.
    static void connectClinicPage();
    // Takes back every maker the calls above install, so that screens open nothing another area
    // would make until a main UI is built again.
    static void removeScreenMakers();
};
