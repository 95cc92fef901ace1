#pragma once

#include "Platform/audio/AudioDevice.h"

namespace platform {

// The audio of this machine: capture through QAudioSource into a WAV file (8 kHz mono 16-bit,
// converted from whatever the input device offers), output of a WAV file's samples through
// QAudioSink. Without a device, or when the device will not start, no recorder or player is made.
// QMediaRecorder is not used: it offers no AMR and hangs or crashes without a device.
class QtAudioDevice final : public AudioDevice {
public:
    std::unique_ptr<AudioRecorder> makeRecorder(const QString& wavPath, const AudioRecordSettings& settings) override;
    std::unique_ptr<AudioPlayer> makePlayer(const QString& wavPath) override;

    bool setSessionCategory(Category category) override;
    bool setSessionActive(bool active, bool notifyOthersOnDeactivation) override;
    Category sessionCategory() const override { return m_category; }
    bool isSessionActive() const override { return m_active; }

    void setProximityMonitoringEnabled(bool) override { }
    bool isProximityMonitoringEnabled() const override { return false; }
    bool proximityState() const override { return false; }

    bool requestRecordPermission(std::function<void(bool granted)>) override { return false; }

private:
    Category m_category = Category::Ambient;
    bool m_active = false;
};

} // namespace platform
