#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

// The phone's system sounds: a short sound made from a file and played with a completion that runs
// when it ends, the vibration (an event of the device, with its own completion), and the ring/silent
// switch. Everything calls back on the GUI thread, later, never from inside the call.
class SystemSounds {
public:
    using SoundId = quint32;
    // The vibration's sound id, as the phone names it.
    static constexpr SoundId kVibrate = 4095;
    // How long one vibration lasts.
    static constexpr qint64 kVibrationMs = 500;

    virtual ~SystemSounds() = default;
    // Sounds through Qt Multimedia, the switch from the configuration (`device/mute_switch`).
    static std::shared_ptr<SystemSounds> createDefault();

    // 0 when the file is not a sound that can be played.
    virtual SoundId createSystemSound(const QString& path) = 0;
    virtual void disposeSystemSound(SoundId id) = 0;
    // Runs after each end of the sound; an empty function removes it.
    virtual void setCompletion(SoundId id, std::function<void()> completion) = 0;
    virtual void play(SoundId id) = 0;
    // Whether the switch is set to silent, answered asynchronously as the phone's detector does.
    virtual void detectMuteSwitch(std::function<void(bool muted)> answer) = 0;
};

} // namespace platform
