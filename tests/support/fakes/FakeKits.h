#pragma once

#include "support/fakes/DeviceFake.h"
#include "support/fakes/MeetingKitFake.h"
#include "support/fakes/MessagingKitFake.h"
#include "support/fakes/PushKitFake.h"
#include "support/fakes/QQKitFake.h"
#include "support/fakes/SmsComposerFake.h"
#include "support/fakes/SystemSoundsFake.h"
#include "support/fakes/WeChatKitFake.h"

#include <memory>

namespace fakes {

// Every hosted kit's fake, installed in platform::Services, for a test to inspect and drive.
struct FakeKits {
    std::shared_ptr<MessagingKitFake> messaging;
    std::shared_ptr<PushKitFake> push;
    std::shared_ptr<MeetingKitFake> meeting;
    std::shared_ptr<WeChatKitFake> wechat;
    std::shared_ptr<QQKitFake> qq;
    std::shared_ptr<DeviceFake> device;
    std::shared_ptr<SmsComposerFake> sms;
    std::shared_ptr<SystemSoundsFake> sounds;
};

FakeKits installFakeKits();

} // namespace fakes
