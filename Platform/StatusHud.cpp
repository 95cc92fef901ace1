#include "Platform/StatusHud.h"

#include "Platform/ui/StatusHudWidget.h"

namespace platform {

std::shared_ptr<StatusHud> StatusHud::createDefault()
{
    return std::make_shared<WindowStatusHud>();
}

} // namespace platform
