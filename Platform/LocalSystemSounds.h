#pragma once

#include "Platform/SystemSounds.h"
#include "Platform/Time.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

namespace platform {

// The system sounds on this machine: a WAV file played through Qt Multimedia (silently when there is
// no output device), its end known from the file's own length so that a sound without a device still
// ends; the vibration is an event of that length with nothing to feel; the switch is the
// configuration's `device/mute_switch`.
class LocalSystemSounds final : public QObject, public SystemSounds {
public:
    ~LocalSystemSounds() override;

    SoundId createSystemSound(const QString& path) override;
    void disposeSystemSound(SoundId id) override;
    void setCompletion(SoundId id, std::function<void()> completion) override;
    void play(SoundId id) override;
    void detectMuteSwitch(std::function<void(bool muted)> answer) override;

    int vibrations() const { return m_vibrations; }
    // The length of a PCM WAV's sound from its header; 0 for anything else.
    static qint64 wavDurationMs(const QByteArray& file);

private:
    struct Sound {
        QSoundEffect* effect = nullptr;
        qint64 durationMs = 0;
        std::function<void()> completion;
        Scheduler::TimerId ending = 0;
    };
    void ended(SoundId id);

    QHash<SoundId, Sound> m_sounds;
    SoundId m_nextId = 1;
    int m_vibrations = 0;
    std::function<void()> m_vibrationCompletion;
};

} // namespace platform
