#include "App/MainUI.h"

#include "App/BaseTabBarViewController.h"
#include "Controllers/Clinic/LeftViewController.h"
#include "Controllers/Clinic/ManagerLeftVC.h"
#include "Controllers/Utils/AppStyle.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/NavigationController.h"

platform::DrawerController* MainUI::build(bool isDoctor, bool selectProfileTab)
{
    auto* tabs = new BaseTabBarViewController;
    if (selectProfileTab)
        tabs->selectBtnIndex(3);
    platform::ViewController* drawerScreen = isDoctor ? static_cast<platform::ViewController*>(new LeftViewController)
                                                      : static_cast<platform::ViewController*>(new ManagerLeftVC);
    auto* drawerStack = new platform::NavigationController(drawerScreen);
    auto* drawer = new platform::DrawerController(tabs, drawerStack);
    drawer->setMaximumLeftDrawerWidth(AppStyle::kScreenWidth);
    drawer->setOpenDrawerGestureModeMask(platform::DrawerController::OpenPanningNavigationBar);
    drawer->setCloseDrawerGestureModeMask(platform::DrawerController::CloseAll);
    return drawer;
}
