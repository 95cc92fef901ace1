#pragma once

#include "Platform/SystemSounds.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

namespace fakes {

// The system sounds of the tests: records what is made, played and disposed of, and lets a test end
// a sound (running its completion) and answer the switch detection when it chooses.
class SystemSoundsFake final : public platform::SystemSounds {
public:
    SoundId createSystemSound(const QString& path) override
    {
        created << path;
        return path.isEmpty() ? 0 : m_nextId++;
    }
    void disposeSystemSound(SoundId id) override { disposed << id; }
    void setCompletion(SoundId id, std::function<void()> completion) override
    {
        if (completion)
            m_completions.insert(id, std::move(completion));
        else
            m_completions.remove(id);
    }
    void play(SoundId id) override { plays << id; }
    void detectMuteSwitch(std::function<void(bool muted)> answer) override { m_detections << std::move(answer); }

    // The sound ends: its completion, if it still has one, runs.
    void finish(SoundId id)
    {
        const std::function<void()> completion = m_completions.value(id);
        if (completion)
            completion();
    }
    bool hasCompletion(SoundId id) const { return m_completions.contains(id); }
    // Answers every detection asked so far.
    void answerMuteSwitch(bool muted)
    {
        const auto pending = std::exchange(m_detections, {});
        for (const auto& answer : pending)
            answer(muted);
    }
    qsizetype pendingDetections() const { return m_detections.size(); }
    int playsOf(SoundId id) const { return int(plays.count(id)); }

    QStringList created;
    QList<SoundId> plays;
    QList<SoundId> disposed;

private:
    SoundId m_nextId = 100;
    QHash<SoundId, std::function<void()>> m_completions;
    QList<std::function<void(bool)>> m_detections;
};

} // namespace fakes
