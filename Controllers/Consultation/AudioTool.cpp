/*
 * Rings for an incoming consultation by chaining completions: each end of the vibration schedules
 * the next one, and each end of the sound replays it. play marks the ringing and asks for the mute
 * switch, and the answer starts the vibration and, if allowed, the sound. stop breaks both chains
 * by removing the completions. The state lives in the one shared instance.
 */
#include "Controllers/Consultation/AudioTool.h"

#include "Platform/Services.h"
#include "Platform/Time.h"

using platform::Services;
using platform::SystemSounds;

AudioTool& AudioTool::sharedInstance()
{
    // Created on first use and not deleted, so callbacks that captured it stay valid until the
    // process ends.
    static AudioTool* instance = new AudioTool;
    return *instance;
}

void AudioTool::play()
{
    AudioTool& tool = sharedInstance();
    if (tool.m_ringing)
        stop();
    tool.m_ringing = true;
    ++tool.m_ring;
    tool.beginDetection();
    tool.m_soundId = Services::get<SystemSounds>().createSystemSound(QString::fromLatin1(kRingingSound));
}

void AudioTool::stop()
{
    AudioTool& tool = sharedInstance();
    SystemSounds& sounds = Services::get<SystemSounds>();
    sounds.disposeSystemSound(SystemSounds::kVibrate);
    if (tool.m_soundId)
        sounds.disposeSystemSound(tool.m_soundId);
    if (tool.m_soundId)
        sounds.setCompletion(tool.m_soundId, {});
    sounds.setCompletion(SystemSounds::kVibrate, {});
    tool.m_soundId = 0;
    tool.m_ringing = false;
}

void AudioTool::beginDetection()
{
    const quint64 ring = m_ring;
    Services::get<SystemSounds>().detectMuteSwitch([this, ring](bool muted) {
        // Play, stop, play leaves m_ring at 2, so an answer still carrying 1 is dropped although
        // m_ringing is true again.
        if (m_ringing && ring == m_ring)
            isMuted(muted);
    });
}

void AudioTool::isMuted(bool muted)
{
    if (!m_ringing)
        return;
    SystemSounds& sounds = Services::get<SystemSounds>();
    // A repeat already scheduled when the ringing stops still vibrates once: its completion is gone by
    // then, so nothing follows it.
    sounds.setCompletion(SystemSounds::kVibrate, [this] {
        platform::after(kVibrationPauseMs, this, [] { Services::get<SystemSounds>().play(SystemSounds::kVibrate); });
    });
    sounds.play(SystemSounds::kVibrate);
    if (muted || !m_soundId)
        return;
    // Copied because stop sets m_soundId to 0.
    const SystemSounds::SoundId id = m_soundId;
    sounds.setCompletion(id, [id] { Services::get<SystemSounds>().play(id); });
    sounds.play(id);
}
