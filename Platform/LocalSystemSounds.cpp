/*
 * Keeps a table of sounds, each with its measured length, an optional audio effect, a completion
 * and the timer for its end. The audio effect never tells when a sound is over: play() starts a
 * timer of the measured length, and ended() then runs the completion. The vibration has no table
 * entry, so calls that take its id branch off first. Timers carry this object as their context.
 */
#include "Platform/LocalSystemSounds.h"

#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/KitConfig.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace platform {

std::shared_ptr<SystemSounds> SystemSounds::createDefault()
{
    return std::make_shared<LocalSystemSounds>();
}

LocalSystemSounds::~LocalSystemSounds()
{
    for (const Sound& s : std::as_const(m_sounds))
        cancelTimer(s.ending);
}

// Walks the RIFF chunks, each an 8-byte header and a body, until `data`, and divides its size by
// the byte rate from `fmt `. With a byte rate of 88200 and 44100 data bytes the answer is 500 ms.
// A `data` chunk met before a usable `fmt ` gives 0.
qint64 LocalSystemSounds::wavDurationMs(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    qsizetype pos = 12;
    while (pos + 8 <= file.size()) {
        const QByteArray id = file.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= file.size())
            byteRate = qFromLittleEndian<quint32>(file.constData() + body + 8);
        if (id == "data") {
            if (byteRate == 0)
                return 0;
            // A header may claim more data than the file holds; only the bytes present count.
            const qint64 bytes = std::min<qint64>(size, file.size() - body);
            return bytes * 1000 / byteRate;
        }
        if (size > quint32(file.size()))
            return 0;
        // Chunks start on even offsets, so an odd size is followed by one pad byte.
        pos = body + qsizetype(size) + (size & 1);
    }
    return 0;
}

SystemSounds::SoundId LocalSystemSounds::createSystemSound(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 duration = wavDurationMs(file.readAll());
    if (duration <= 0)
        return 0;
    Sound sound;
    sound.durationMs = duration;
    // Without an output device the sound only keeps its time.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        sound.effect = new QSoundEffect(this);
        // A resource path such as ":/a.wav" becomes "qrc:/a.wav".
        sound.effect->setSource(path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path));
    }
    const SoundId id = m_nextId++;
    m_sounds.insert(id, sound);
    return id;
}

void LocalSystemSounds::disposeSystemSound(SoundId id)
{
    if (id == kVibrate)
        return;
    auto it = m_sounds.find(id);
    if (it == m_sounds.end())
        return;
    // Without its timer, a sound disposed of while playing never runs its completion.
    cancelTimer(it->ending);
    if (it->effect) {
        it->effect->stop();
        it->effect->deleteLater();
    }
    m_sounds.erase(it);
}

void LocalSystemSounds::setCompletion(SoundId id, std::function<void()> completion)
{
    if (id == kVibrate) {
        m_vibrationCompletion = std::move(completion);
        return;
    }
    auto it = m_sounds.find(id);
    if (it != m_sounds.end())
        it->completion = std::move(completion);
}

void LocalSystemSounds::play(SoundId id)
{
    if (id == kVibrate) {
        ++m_vibrations;
        // The completion is looked up when the timer fires, so one set during the vibration still
        // runs.
        after(kVibrationMs, this, [this] {
            if (m_vibrationCompletion)
                m_vibrationCompletion();
        });
        return;
    }
    auto it = m_sounds.find(id);
    if (it == m_sounds.end())
        return;
    if (it->effect)
        it->effect->play();
    // Playing again before the end restarts the wait, so the completion runs once, after the last
    // start.
    cancelTimer(it->ending);
    it->ending = after(it->durationMs, this, [this, id] { ended(id); });
}

void LocalSystemSounds::ended(SoundId id)
{
    auto it = m_sounds.find(id);
    if (it == m_sounds.end())
        return;
    // Cleared before the completion runs, since a replay from there stores a new timer id.
    it->ending = 0;
    // The completion may play the sound again or dispose of it: it runs on a copy.
    const std::function<void()> completion = it->completion;
    if (completion)
        completion();
}

void LocalSystemSounds::detectMuteSwitch(std::function<void(bool muted)> answer)
{
    const bool muted = configFlag(QStringLiteral("device/mute_switch"));
    after(0, this, [answer = std::move(answer), muted] {
        if (answer)
            answer(muted);
    });
}

} // namespace platform
