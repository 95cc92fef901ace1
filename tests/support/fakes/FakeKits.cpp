/*
 * Builds one fake per kit and hands the same objects to platform::Services and to the caller, so
 * what a test sets on a returned fake is what code asking Services meets.
 */
#include "support/fakes/FakeKits.h"

#include "Platform/Services.h"
#include "Platform/SystemSounds.h"

namespace fakes {

FakeKits installFakeKits()
{
    using platform::Services;
    // The initializers follow the field order of FakeKits; a reordered field needs the same move
    // here.
    FakeKits kits { std::make_shared<MessagingKitFake>(), std::make_shared<PushKitFake>(),
        std::make_shared<MeetingKitFake>(), std::make_shared<WeChatKitFake>(), std::make_shared<QQKitFake>(),
        std::make_shared<DeviceFake>(), std::make_shared<SmsComposerFake>(), std::make_shared<SystemSoundsFake>() };
    Services::install<platform::MessagingKit>(kits.messaging);
    Services::install<platform::PushKit>(kits.push);
    Services::install<platform::MeetingKit>(kits.meeting);
    Services::install<platform::WeChatKit>(kits.wechat);
    Services::install<platform::QQKit>(kits.qq);
    Services::install<platform::Device>(kits.device);
    Services::install<platform::SmsComposer>(kits.sms);
    Services::install<platform::SystemSounds>(kits.sounds);
    return kits;
}

} // namespace fakes
