#include "Platform/kits/MeetingKit.h"

#include "Platform/kits/LocalMeetingKit.h"

namespace platform {

std::shared_ptr<MeetingKit> MeetingKit::createDefault()
{
    return std::make_shared<LocalMeetingKit>();
}

} // namespace platform
