/*
 * Plays one voice file at a time through a single shared instance, which holds the current player
 * and the completion of its play. A finish or error reported by the device leads to end(), which
 * lets go of the player and then calls the completion. A stop clears both fields without a report.
 */
#include "Controllers/Utils/Media/EMAudioPlayerUtil.h"

#include "Platform/Services.h"

#include <QFileInfo>

using platform::AudioDevice;
using platform::Services;

std::shared_ptr<EMAudioPlayerUtil> EMAudioPlayerUtil::createDefault()
{
    return std::make_shared<EMAudioPlayerUtil>();
}

EMAudioPlayerUtil& EMAudioPlayerUtil::shared()
{
    return Services::get<EMAudioPlayerUtil>();
}

bool EMAudioPlayerUtil::isPlaying()
{
    return shared().m_player != nullptr;
}

QString EMAudioPlayerUtil::playingFilePath()
{
    const EMAudioPlayerUtil& self = shared();
    return self.m_player && self.m_player->isPlaying() ? self.m_player->path() : QString();
}

void EMAudioPlayerUtil::asyncPlayingWithPath(const QString& path, Completion completion)
{
    EMAudioPlayerUtil& self = shared();
    // Stored before the checks, because end() takes the completion from this field to report a
    // missing file or a failed start.
    self.m_completion = std::move(completion);
    if (!QFileInfo(path).isFile()) {
        self.end(VoiceError::make("error.notFound", 1010));
        return;
    }
    std::unique_ptr<platform::AudioPlayer> player = Services::get<AudioDevice>().makePlayer(path);
    // The delegate is set before play(), so a report has a receiver from the start.
    if (player)
        player->setDelegate(&self);
    if (!player || !player->play()) {
        self.end(VoiceError::make("error.initPlayerFail", 1035));
        return;
    }
    self.m_player = std::move(player);
}

void EMAudioPlayerUtil::stopCurrentPlaying()
{
    EMAudioPlayerUtil& self = shared();
    if (self.m_player) {
        // Detached first, so a report raised by the stop cannot reach end() and run the
        // completion.
        self.m_player->setDelegate(nullptr);
        self.m_player->stop();
        self.m_player.reset();
    }
    self.m_completion = nullptr;
}

void EMAudioPlayerUtil::audioPlayerDidFinishPlaying(platform::AudioPlayer* player, bool)
{
    // A report from a player that is no longer the current one is ignored.
    if (player == m_player.get())
        end(std::nullopt);
}

void EMAudioPlayerUtil::audioPlayerDecodeErrorDidOccur(platform::AudioPlayer* player)
{
    if (player == m_player.get())
        end(VoiceError::make("error.palyFail", 1037));
}

void EMAudioPlayerUtil::end(const std::optional<VoiceError>& error)
{
    if (m_player) {
        m_player->setDelegate(nullptr);
        m_player.reset();
    }
    // The completion may start the next play, which stores its own.
    const Completion completion = std::exchange(m_completion, nullptr);
    if (completion)
        completion(error);
}
