/*
 * Makes the default device a LocalDevice on its default settings path.
 */
#include "Platform/kits/Device.h"

#include "Platform/kits/LocalDevice.h"

namespace platform {

std::shared_ptr<Device> Device::createDefault()
{
    return std::make_shared<LocalDevice>(LocalDevice::defaultSettingsPath());
}

} // namespace platform
