/*
 * Runs one meeting at a time as a Janus call. joinMeeting checks the room number, copies options
 * and settings into a new call and starts it; the call's signals then drive the rest: joining
 * creates the video view and reports success, a failed join reports the cause, and the end removes
 * both objects and reports Idle. A non-null m_call means that a meeting is joining or running.
 */
#include "Platform/kits/JanusMeetingKit.h"

#include "Platform/media/MeetingVideoView.h"
#include "Platform/ui/OverlayHost.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QTimer>

namespace platform {

JanusMeetingKit::JanusMeetingKit(const Options& options)
    : m_options(options)
{
    // Deferred to the event loop so that the creator can connect to ready() after construction.
    QTimer::singleShot(0, this, [this] {
        m_ready = true;
        emit ready();
    });
}

JanusMeetingKit::~JanusMeetingKit()
{
    delete m_view;
    delete m_call;
}

media::SourceOptions JanusMeetingKit::deviceSource()
{
    media::SourceOptions source;
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    // Only the first camera is considered, and only when its id is a /dev/video path; otherwise
    // cameraDevice keeps its default.
    if (!cameras.isEmpty() && cameras.first().id().startsWith("/dev/video"))
        source.cameraDevice = QString::fromUtf8(cameras.first().id());
    source.microphone = !QMediaDevices::audioInputs().isEmpty();
    return source;
}

void JanusMeetingKit::applicationEvent(ApplicationEvent)
{
    // A meeting goes on in the background, as the hosted kit's does; nothing to follow here.
}

QWidget* JanusMeetingKit::meetingView() const
{
    return m_view;
}

void JanusMeetingKit::pauseMeetingAudio(bool paused)
{
    // Kept even without a call, but the next join overwrites it with the audioMutedOnJoin setting.
    m_audioPaused = paused;
    if (m_call)
        m_call->setAudioMuted(paused);
}

void JanusMeetingKit::joinMeeting(const QString& meetingNumber, const QString& displayName)
{
    if (m_call) {
        // Early results are posted rather than reported inside joinMeeting, so the caller has
        // returned before it hears them, as with results from the network.
        QTimer::singleShot(0, this, [this] { tellReturn(MeetingJoinResult::AlreadyInMeeting, 0); });
        return;
    }
    media::JanusCall::Options options;
    if (!media::JanusCall::isRoomNumber(meetingNumber, &options.room)) {
        QTimer::singleShot(0, this, [this] { tellReturn(MeetingJoinResult::MeetingNotExist, 0); });
        return;
    }
    options.server = m_options.server;
    options.display = displayName;
    options.mediaAddress = m_options.mediaAddress;
    options.source = m_options.source;
    options.playAudio = m_options.playAudio;
    options.frameTimeoutMs = m_options.frameTimeoutMs;
    m_audioPaused = m_settings.audioMutedOnJoin;
    options.audioMuted = m_audioPaused;
    // Must come after the whole source is copied above, which would otherwise overwrite it.
    options.source.videoMuted = m_settings.videoMutedOnJoin;
    auto* call = new media::JanusCall(options, this);
    m_call = call;
    connect(call, &media::JanusCall::joined, this, [this, call] {
        m_view = new media::MeetingVideoView(OverlayHost::window());
        connect(call, &media::JanusCall::remoteFrame, m_view, &media::MeetingVideoView::setRemoteFrame);
        connect(call, &media::JanusCall::previewFrame, m_view, &media::MeetingVideoView::setPreviewFrame);
        m_view->show();
        m_view->raise();
        // The view exists before success is told, so listeners can already fetch it through
        // meetingView().
        tellReturn(MeetingJoinResult::Success, 0);
        tellState(MeetingStatus::Connecting);
        tellState(MeetingStatus::InMeeting);
    });
    connect(call, &media::JanusCall::joinFailed, this, [this, call](bool roomMissing, const QString& reason) {
        qWarning("meeting: joining failed: %s", qPrintable(reason));
        // The call is still emitting this signal, so it is deleted later; clearing the pointer at
        // once lets a new join start straight away.
        call->deleteLater();
        m_call = nullptr;
        tellReturn(roomMissing ? MeetingJoinResult::MeetingNotExist : MeetingJoinResult::NetworkError, 0);
    });
    connect(call, &media::JanusCall::ended, this, [this](media::JanusCall::End, const QString& detail) {
        if (!detail.isEmpty())
            qInfo("meeting: ended: %s", qPrintable(detail));
        leave();
    });
    call->start();
}

void JanusMeetingKit::leave()
{
    if (m_view)
        m_view->deleteLater();
    // Cleared now, as the deferred deletion would leave the old view and call visible to whoever
    // hears of Idle.
    m_view = nullptr;
    if (m_call)
        m_call->deleteLater();
    m_call = nullptr;
    tellState(MeetingStatus::Idle);
}

} // namespace platform
