/*
 * Supplies the app's screen: the default has the app window's size in points and two pixels per
 * point each way, and main() reads whichever one Services holds.
 */
#include "Platform/ui/MainScreen.h"

#include "Platform/Services.h"
#include "Platform/ui/AppWindow.h"

namespace platform {

std::shared_ptr<MainScreen> MainScreen::createDefault()
{
    const QSize points(AppWindow::kWidth, AppWindow::kHeight);
    return std::make_shared<MainScreen>(points, points * 2);
}

const MainScreen& MainScreen::main()
{
    return Services::get<MainScreen>();
}

} // namespace platform
