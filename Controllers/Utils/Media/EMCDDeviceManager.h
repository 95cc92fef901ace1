#pragma once

#include "Controllers/Utils/Media/VoiceError.h"
#include "Platform/SystemSounds.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Told when something comes close to the phone's ear piece or goes away again.
class EMCDDeviceManagerProximitySensorDelegate {
public:
    virtual ~EMCDDeviceManagerProximitySensorDelegate() = default;
    virtual void proximitySensorChanged(bool /*isCloseToUser*/) { }
};

// Posted by the device when its proximity state changes.
inline constexpr auto UIDeviceProximityStateDidChangeNotification = "UIDeviceProximityStateDidChangeNotification";

// The chat's voice device: records a voice message into a WAV file under the app's chat buffer and
// turns it into AMR when the recording stops, plays voice files (an AMR file through its WAV twin,
// decoded once and kept beside it), keeps the audio session at record, playback or ambient, reads the
// microphone level, watches the proximity sensor, and plays the new-message sound and the vibration.
// Every completion runs on the GUI thread; conversions run on a worker.
class EMCDDeviceManager final : public QObject {
public:
    using StartCompletion = std::function<void(const std::optional<VoiceError>&)>;
    // The AMR file and the whole seconds recorded, or an error.
    using StopCompletion
        = std::function<void(const std::optional<QString>& path, int duration, const std::optional<VoiceError>&)>;
    using PlayCompletion = std::function<void(const std::optional<VoiceError>&)>;
    // Category numbers of setupAudioSessionCategory(); any other is ambient.
    enum : int { Playback = 1, Record = 2 };

    EMCDDeviceManager();
    ~EMCDDeviceManager() override;
    static std::shared_ptr<EMCDDeviceManager> createDefault();
    static EMCDDeviceManager& sharedInstance();

    EMCDDeviceManagerProximitySensorDelegate* delegate = nullptr;

    // Recording. The file name is one name (the chat gives digits), put under the chat buffer.
    void asyncStartRecordingWithFileName(const QString& fileName, StartCompletion completion);
    void asyncStopRecordingWithCompletion(StopCompletion completion);
    void cancelCurrentRecording();
    bool isRecording() const;
    static double recordMinDuration() { return 1.0; }
    // "<app data>/Library/appdata/chatbuffer/<name>".
    static QString chatbufferPath(const QString& fileName);

    // Playing.
    void asyncPlayingWithPath(const QString& path, PlayCompletion completion);
    void stopPlaying();
    void stopPlayingWithChangeCategory(bool changeCategory);
    bool isPlaying() const;

    std::optional<VoiceError> setupAudioSessionCategory(int category, bool isActive);

    // YES only when the converter wrote a frame; a failure leaves no file.
    static bool convertAMR(const QString& amrPath, const QString& wavPath);
    static bool convertWAV(const QString& wavPath, const QString& amrPath);

    // The microphone's peak level, 0 to 1; 0 when nothing is being recorded.
    double emPeekRecorderVoiceMeter() const;
    bool emCheckMicrophoneAvailability();

    bool isSupportProximitySensor() const { return m_isSupportProximitySensor; }
    bool isCloseToUser() const { return m_isCloseToUser; }
    bool isProximitySensorEnabled() const;
    bool enableProximitySensor();
    bool disableProximitySensor();
    void sensorStateChanged();

    platform::SystemSounds::SoundId playNewMessageSound();
    void playVibration();

private:
    void setupProximitySensor();
    void registerNotifications();
    void unregisterNotifications();

    qint64 m_recorderStartMs = 0;
    qint64 m_recorderEndMs = 0;
    std::optional<QString> m_currCategory;
    bool m_currActive = false;
    bool m_isSupportProximitySensor = false;
    bool m_isCloseToUser = false;
    // A play waiting for its decoding is dropped when another play or a stop comes first.
    quint64 m_playGeneration = 0;
};
