#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

class AudioRecorder;
class AudioPlayer;

// What a recorder reports; both run on the GUI thread, later, never from inside a call.
class AudioRecorderDelegate {
public:
    virtual ~AudioRecorderDelegate() = default;
    virtual void audioRecorderDidFinishRecording(AudioRecorder* recorder, bool successfully) = 0;
    virtual void audioRecorderEncodeErrorDidOccur(AudioRecorder*) { }
};

// Records linear PCM into a WAV file at its path.
class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;
    // False when capture cannot start (no device, or the device refused).
    virtual bool record() = 0;
    // Ends the recording; the file is complete when the delegate hears of the finish.
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;
    virtual QString path() const = 0;
    virtual void setMeteringEnabled(bool enabled) = 0;
    // Takes the peak since the last update for peakPowerForChannel().
    virtual void updateMeters() = 0;
    // Decibels relative to full scale: 0 at full scale, -160 for silence.
    virtual float peakPowerForChannel(int channel) const = 0;
    void setDelegate(AudioRecorderDelegate* delegate) { m_delegate = delegate; }
    AudioRecorderDelegate* delegate() const { return m_delegate; }

private:
    AudioRecorderDelegate* m_delegate = nullptr;
};

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully) = 0;
    virtual void audioPlayerDecodeErrorDidOccur(AudioPlayer* player) = 0;
};

// Plays one WAV file.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // False when output cannot start (no device, or the device refused).
    virtual bool play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual QString path() const = 0;
    void setDelegate(AudioPlayerDelegate* delegate) { m_delegate = delegate; }
    AudioPlayerDelegate* delegate() const { return m_delegate; }

private:
    AudioPlayerDelegate* m_delegate = nullptr;
};

// The recording settings the voice messages use.
struct AudioRecordSettings {
    double sampleRate = 8000;
    int bitDepth = 16;
    int channels = 1;
};

// The phone's audio: its recorder, player and shared session, the proximity sensor and the
// microphone permission. On this machine Qt Multimedia captures and plays (QAudioSource,
// QAudioSink); the session only keeps its state, and there is neither a proximity sensor nor a
// permission to ask for.
class AudioDevice {
public:
    enum class Category { Ambient, Playback, Record };

    virtual ~AudioDevice() = default;
    static std::shared_ptr<AudioDevice> createDefault();

    // None when the device cannot record to or play from that file.
    virtual std::unique_ptr<AudioRecorder> makeRecorder(const QString& wavPath, const AudioRecordSettings& settings)
        = 0;
    virtual std::unique_ptr<AudioPlayer> makePlayer(const QString& wavPath) = 0;

    // The shared session: false when the change was refused.
    virtual bool setSessionCategory(Category category) = 0;
    virtual bool setSessionActive(bool active, bool notifyOthersOnDeactivation) = 0;
    virtual Category sessionCategory() const = 0;
    virtual bool isSessionActive() const = 0;

    // Proximity monitoring stays off on a device without the sensor.
    virtual void setProximityMonitoringEnabled(bool enabled) = 0;
    virtual bool isProximityMonitoringEnabled() const = 0;
    virtual bool proximityState() const = 0;

    // False when the platform has no record permission to ask for; otherwise asks, and the answer
    // comes later.
    virtual bool requestRecordPermission(std::function<void(bool granted)> answer) = 0;
};

} // namespace platform
