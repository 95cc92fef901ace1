/*
 * Keeps the choice of camera backend in one place, away from the interface.
 */
#include "Platform/kits/Camera.h"

#include "Platform/kits/MultimediaCamera.h"

namespace platform {

CameraFrameSource::~CameraFrameSource() = default;

std::shared_ptr<Camera> Camera::createDefault()
{
    return std::make_shared<MultimediaCamera>();
}

} // namespace platform
