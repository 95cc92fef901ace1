#pragma once

#include "Controllers/Utils/Media/VoiceError.h"
#include "Platform/audio/AudioDevice.h"

#include <functional>
#include <memory>
#include <optional>

// The process's one voice player: plays one WAV file at a time.
class EMAudioPlayerUtil final : public platform::AudioPlayerDelegate {
public:
    using Completion = std::function<void(const std::optional<VoiceError>&)>;

    static std::shared_ptr<EMAudioPlayerUtil> createDefault();

    // A player exists (from the start of a play until its end, its error or a stop).
    static bool isPlaying();
    // The file while it is actually playing, else empty.
    static QString playingFilePath();
    // Plays the WAV file; the completion (replacing an earlier one) gets none at the end, 1010
    // "error.notFound" for a missing file, 1035 "error.initPlayerFail" when the device cannot play it
    // and 1037 "error.palyFail" when playing fails.
    static void asyncPlayingWithPath(const QString& path, Completion completion);
    // Stops and drops the completion without calling it.
    static void stopCurrentPlaying();

    void audioPlayerDidFinishPlaying(platform::AudioPlayer* player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(platform::AudioPlayer* player) override;

private:
    static EMAudioPlayerUtil& shared();
    void end(const std::optional<VoiceError>& error);

    std::unique_ptr<platform::AudioPlayer> m_player;
    Completion m_completion;
};
