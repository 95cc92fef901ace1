#include "Platform/StatusHud.h"

#include "Platform/Services.h"
#include "Platform/ui/StatusHudWidget.h"

namespace platform {

std::shared_ptr<StatusHud> StatusHud::createDefault()
{
    return std::make_shared<WindowStatusHud>();
}

// Beside its default, which is a widget: the platform's base, which links no widgets, declares it only.
StatusHud& Services::statusHud()
{
    return Services::get<StatusHud>();
}

} // namespace platform
