#pragma once

#include "Platform/SystemSounds.h"

#include <QObject>
#include <QString>

// The ringing of a video consultation invitation: the vibration, repeated 0.4 s after each of its
// ends, and, unless the ring/silent switch is set to silent, the ringing sound looped without a gap.
// One shared instance for the whole process.
class AudioTool final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kRingingSound = ":/sounds/recording5.wav";
    static constexpr qint64 kVibrationPauseMs = 400;

    static AudioTool& sharedInstance();
    static void play();
    static void stop();

    // Asks the switch detector once; its answer goes to isMuted.
    void beginDetection();
    void isMuted(bool muted);

    bool isRinging() const { return m_ringing; }
    platform::SystemSounds::SoundId soundId() const { return m_soundId; }

private:
    AudioTool() = default;

    platform::SystemSounds::SoundId m_soundId = 0;
    // The ringing between play and stop; a detection answered after a stop, or one asked by an
    // earlier play, starts nothing.
    bool m_ringing = false;
    quint64 m_ring = 0;
};
