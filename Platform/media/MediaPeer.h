#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;

namespace platform::media {

// What a publishing party sends.
struct SourceOptions {
    // The camera's device file; empty: a test picture.
    QString cameraDevice;
    // The test picture drawn afresh for every frame, a ball moving as a camera's picture changes;
    // otherwise drawn once and repeated, which costs the sender next to nothing to draw and encode.
    bool movingTestPicture = false;
    // The test picture's background (ARGB), so that each party's picture is told apart.
    quint32 testBackground = 0xff37474f;
    // The default audio input; otherwise silence, or a tone when `tone` is set.
    bool microphone = false;
    bool tone = false;
    // The sender's wall-clock milliseconds painted into the top rows of every frame (see FrameStamp).
    bool stampFrames = false;
    int width = 640;
    int height = 480;
    int framesPerSecond = 30;
    // A small copy of the sent picture for the sender's own preview.
    bool preview = true;
    // The camera stays closed: the picture sent is black and there is no preview.
    bool videoMuted = false;
};

// One WebRTC connection of a party (GStreamer's webrtcbin): either it publishes the party's picture
// and sound, or it receives another party's. Signalling is the caller's: the peer hands out its local
// description and candidates and takes the remote description. Frames and levels arrive on the thread
// that owns the peer (GStreamer's streaming threads only post to it).
class MediaPeer final : public QObject {
    Q_OBJECT
public:
    // Initialises GStreamer once and checks the elements a call needs; the reason when one is missing.
    static std::optional<QString> unavailableReason();
    // Why this process's network is not the private namespace that media needs (scripts/media-namespace):
    // any interface but the loopback and the namespace's test link could carry media off the machine.
    static std::optional<QString> outsidePrivateNetwork();

    // `mediaAddress`: the only local address offered for media.
    explicit MediaPeer(const QString& mediaAddress, QObject* parent = nullptr);
    ~MediaPeer() override;

    bool startPublishing(const SourceOptions& source, QString* error);
    // `playAudio`: the received sound also goes to the machine's audio output, when it has one.
    bool startReceiving(bool playAudio, QString* error);
    // An answer to the published offer, or the offer to receive (which the peer answers).
    void setRemoteDescription(const QString& type, const QString& sdp);
    void setAudioMuted(bool muted);
    bool isAudioMuted() const { return m_muted; }
    void stop();

    struct Link;

signals:
    void localDescription(const QString& type, const QString& sdp);
    void localCandidate(int mLineIndex, const QString& candidate);
    void candidatesComplete();
    void remoteFrame(const QImage& frame);
    void previewFrame(const QImage& frame);
    // The received sound's root mean square (0…1) over each tenth of a second.
    void remoteAudioLevel(double rms);
    void failed(const QString& reason);

private:
    bool setUp(const QByteArray& description, QString* error);
    void addReceivingBranch(void* pad);

    QString m_mediaAddress;
    GstElement* m_pipeline = nullptr;
    GstElement* m_webrtc = nullptr;
    GstElement* m_volume = nullptr;
    unsigned m_busWatch = 0;
    bool m_muted = false;
    bool m_playAudio = false;
    std::shared_ptr<Link> m_link;
};

} // namespace platform::media
