#pragma once

#include "Platform/audio/AudioDevice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace fakes {

class RecorderFake;
class PlayerFake;

// The audio device of the tests. Its recorder "records" a WAV file the test names: stopping copies
// that file to the recorder's path and reports the finish on the next turn of the event loop. Its
// player plays until the test finishes or fails it. The session keeps what it is told and can refuse
// activation; the proximity sensor exists only when the test says so.
class AudioDeviceFake final : public QObject, public platform::AudioDevice {
public:
    std::unique_ptr<platform::AudioRecorder> makeRecorder(
        const QString& wavPath, const platform::AudioRecordSettings& settings) override;
    std::unique_ptr<platform::AudioPlayer> makePlayer(const QString& wavPath) override;

    bool setSessionCategory(Category category) override;
    bool setSessionActive(bool active, bool notifyOthersOnDeactivation) override;
    Category sessionCategory() const override { return category; }
    bool isSessionActive() const override { return active; }

    void setProximityMonitoringEnabled(bool enabled) override { proximityMonitoring = hasProximitySensor && enabled; }
    bool isProximityMonitoringEnabled() const override { return proximityMonitoring; }
    bool proximityState() const override { return closeToUser; }

    bool requestRecordPermission(std::function<void(bool granted)> answer) override;

    // The recorder and player made last, while they exist.
    RecorderFake* recorder() const;
    PlayerFake* player() const;

    // What the next recording holds; an empty path makes the recorder report failure.
    QString recordingSource;
    bool recorderCannotStart = false;
    bool playerCannotStart = false;
    float peakPower = -160.0f;
    bool refuseActivation = false;
    bool hasProximitySensor = false;
    bool proximityMonitoring = false;
    bool closeToUser = false;
    // Without a value the platform offers no permission to ask for.
    std::optional<bool> permissionAnswer;

    Category category = Category::Ambient;
    bool active = false;
    QList<std::pair<Category, bool>> sessionChanges; // (category, active) after each change
    QList<platform::AudioRecordSettings> recorderSettings;
    QStringList recorderPaths;
    QStringList playedPaths;
    int recorderStops = 0;

private:
    friend class RecorderFake;
    friend class PlayerFake;
    QPointer<QObject> m_recorder;
    QPointer<QObject> m_player;
};

class RecorderFake final : public QObject, public platform::AudioRecorder {
public:
    RecorderFake(AudioDeviceFake& device, const QString& path);
    bool record() override;
    void stop() override;
    bool isRecording() const override { return m_recording; }
    QString path() const override { return m_path; }
    void setMeteringEnabled(bool enabled) override { m_metering = enabled; }
    void updateMeters() override { ++meterUpdates; }
    float peakPowerForChannel(int channel) const override;
    int meterUpdates = 0;

private:
    AudioDeviceFake& m_device;
    QString m_path;
    bool m_recording = false;
    bool m_metering = false;
};

class PlayerFake final : public QObject, public platform::AudioPlayer {
public:
    PlayerFake(AudioDeviceFake& device, const QString& path);
    bool play() override;
    void stop() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    QString path() const override { return m_path; }
    // The sound ends, or the player fails while playing: the delegate hears of it now.
    void finish();
    void fail();

private:
    AudioDeviceFake& m_device;
    QString m_path;
    bool m_playing = false;
};

// Installs a fresh fake in platform::Services.
std::shared_ptr<AudioDeviceFake> installAudioDeviceFake();

} // namespace fakes
