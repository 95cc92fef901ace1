#pragma once

#include "Platform/kits/Camera.h"

namespace platform {

// The default camera of Qt Multimedia, its frames taken from a video sink of a capture session.
class MultimediaCamera final : public Camera {
public:
    std::unique_ptr<CameraFrameSource> defaultVideoInput() override;
};

} // namespace platform
