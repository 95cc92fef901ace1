/*
 * Plays the audio hardware for code that records, plays sounds and handles the audio session. The
 * recorders and players hold a reference to the device that made them, read its switches when they
 * act and write what happened into its counters and lists, so the device must outlive them. A
 * recording gets its file when it is stopped, and playback goes on until stop, finish or fail is
 * called.
 */
#include "support/fakes/AudioDeviceFake.h"

#include "Platform/Services.h"

#include <QFile>
#include <QTimer>

namespace fakes {

std::shared_ptr<AudioDeviceFake> installAudioDeviceFake()
{
    auto fake = std::make_shared<AudioDeviceFake>();
    platform::Services::install<platform::AudioDevice>(std::static_pointer_cast<platform::AudioDevice>(fake));
    return fake;
}

std::unique_ptr<platform::AudioRecorder> AudioDeviceFake::makeRecorder(
    const QString& wavPath, const platform::AudioRecordSettings& settings)
{
    recorderSettings << settings;
    recorderPaths << wavPath;
    auto recorder = std::make_unique<RecorderFake>(*this, wavPath);
    // The caller owns the recorder; this QPointer turns null when it is destroyed, and recorder()
    // then returns null.
    m_recorder = recorder.get();
    return recorder;
}

std::unique_ptr<platform::AudioPlayer> AudioDeviceFake::makePlayer(const QString& wavPath)
{
    auto player = std::make_unique<PlayerFake>(*this, wavPath);
    m_player = player.get();
    return player;
}

bool AudioDeviceFake::setSessionCategory(Category c)
{
    category = c;
    sessionChanges.append({ category, active });
    return true;
}

bool AudioDeviceFake::setSessionActive(bool a, bool)
{
    // A refusal comes before any change, so active and sessionChanges stay as they were. It
    // applies to deactivation too.
    if (refuseActivation)
        return false;
    active = a;
    sessionChanges.append({ category, active });
    return true;
}

bool AudioDeviceFake::requestRecordPermission(std::function<void(bool)> answer)
{
    // False means that answer is never called; otherwise it runs before this method returns.
    if (!permissionAnswer)
        return false;
    answer(*permissionAnswer);
    return true;
}

RecorderFake* AudioDeviceFake::recorder() const
{
    return static_cast<RecorderFake*>(m_recorder.data());
}

PlayerFake* AudioDeviceFake::player() const
{
    return static_cast<PlayerFake*>(m_player.data());
}

RecorderFake::RecorderFake(AudioDeviceFake& device, const QString& path)
    : m_device(device)
    , m_path(path)
{
}

bool RecorderFake::record()
{
    m_recording = !m_device.recorderCannotStart;
    return m_recording;
}

void RecorderFake::stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    ++m_device.recorderStops;
    // QFile::copy does not overwrite, so an existing file at the path has to go first.
    QFile::remove(m_path);
    const bool ok = !m_device.recordingSource.isEmpty() && QFile::copy(m_device.recordingSource, m_path);
    // With this as context, the report is dropped if the recorder is destroyed before the event
    // loop turns.
    QTimer::singleShot(0, this, [this, ok] {
        if (delegate())
            delegate()->audioRecorderDidFinishRecording(this, ok);
    });
}

float RecorderFake::peakPowerForChannel(int channel) const
{
    return channel == 0 && m_metering ? m_device.peakPower : -160.0f;
}

PlayerFake::PlayerFake(AudioDeviceFake& device, const QString& path)
    : m_device(device)
    , m_path(path)
{
}

bool PlayerFake::play()
{
    if (m_device.playerCannotStart)
        return false;
    m_device.playedPaths << m_path;
    m_playing = true;
    return true;
}

void PlayerFake::finish()
{
    m_playing = false;
    if (delegate())
        delegate()->audioPlayerDidFinishPlaying(this, true);
}

void PlayerFake::fail()
{
    m_playing = false;
    if (delegate())
        delegate()->audioPlayerDecodeErrorDidOccur(this);
}

} // namespace fakes
