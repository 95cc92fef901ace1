#pragma once

#include "Platform/kits/MeetingKit.h"
#include "Platform/media/JanusCall.h"

#include <QPointer>
#include <QUrl>

namespace platform {

namespace media {
class MeetingVideoView;
}

// The meeting kit on a real media server: a meeting is a Janus video room named by the meeting id,
// where the app publishes its camera and microphone (a test picture and silence when the machine has
// none) and shows the other party's picture under the app's overlay. The meeting ends, as the hosted
// kit's does, when the other party leaves, the server is gone or the picture stops.
class JanusMeetingKit final : public MeetingKit {
    Q_OBJECT
public:
    struct Options {
        QUrl server;
        // The private namespace's test address: the only one media may use.
        QString mediaAddress;
        media::SourceOptions source;
        bool playAudio = true;
        int frameTimeoutMs = 3000;
    };

    explicit JanusMeetingKit(const Options& options);
    ~JanusMeetingKit() override;

    // The machine's own camera and microphone, when it has them.
    static media::SourceOptions deviceSource();

    void applicationEvent(ApplicationEvent event) override;
    bool hasMeetingService() const override { return m_ready; }
    MeetingSettings settings() const override { return m_settings; }
    void setSettings(const MeetingSettings& settings) override { m_settings = settings; }
    void joinMeeting(const QString& meetingNumber, const QString& displayName) override;
    QWidget* meetingView() const override;
    void pauseMeetingAudio(bool paused) override;
    bool isMeetingAudioPaused() const override { return m_audioPaused; }

    // The running meeting's call; null without one.
    media::JanusCall* call() const { return m_call; }

private:
    void leave();

    Options m_options;
    bool m_ready = false;
    bool m_audioPaused = false;
    MeetingSettings m_settings;
    QPointer<media::JanusCall> m_call;
    QPointer<media::MeetingVideoView> m_view;
};

} // namespace platform
