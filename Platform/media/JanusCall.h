#pragma once

#include "Platform/media/MediaPeer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QTimer;
class QWebSocket;

namespace platform::media {

// One party of a meeting in a Janus video room: the signalling over Janus's WebSocket API, the party's
// own picture and sound published into the room, and the other party's received as soon as it
// publishes. The call ends, once, when the other party leaves or vanishes, when the server is gone,
// when the room is closed, or when the received picture stops: a meeting never stays on a frozen
// picture.
class JanusCall final : public QObject {
    Q_OBJECT
public:
    struct Options {
        QUrl server;
        qint64 room = 0;
        QString display;
        QString mediaAddress;
        SourceOptions source;
        bool playAudio = true;
        bool audioMuted = false;
        // No received frame for this long ends the call.
        int frameTimeoutMs = 3000;
        // More often than the server's session timeout.
        int keepaliveMs = 8000;
        // Connecting and joining the room.
        int joinTimeoutMs = 10000;
    };

    // Why the call ended.
    enum class End { PeerLeft, Closed, ServerGone, MediaStopped, MediaFailed, Left };
    Q_ENUM(End)

    explicit JanusCall(const Options& options, QObject* parent = nullptr);
    ~JanusCall() override;

    // Connects, creates the room when it is missing, joins and publishes; `joined()` or `joinFailed()`.
    void start();
    // Leaves the room and closes the connection; `ended(Left)` follows.
    void leave();
    void setAudioMuted(bool muted);
    bool isAudioMuted() const { return m_options.audioMuted; }
    bool hasEnded() const { return m_ended; }

    static bool isRoomNumber(const QString& meetingNumber, qint64* room);

    // Closes a room as its owner would, on a connection of its own: everyone in it is told that the
    // meeting is over. `done` learns whether the server closed it (and why not), unless `context` went first.
    static void closeRoom(
        const QUrl& server, qint64 room, QObject* context, std::function<void(bool closed, const QString& why)> done);

signals:
    void joined();
    // `roomMissing`: the server refused the room itself, else the server could not be reached.
    void joinFailed(bool roomMissing, const QString& reason);
    void remoteFrame(const QImage& frame);
    void previewFrame(const QImage& frame);
    void remoteAudioLevel(double rms);
    void ended(platform::media::JanusCall::End why, const QString& detail);

private:
    using Reply = std::function<void(const QJsonObject&)>;
    void send(QJsonObject message, qint64 handle = 0, Reply reply = {});
    void sendToPlugin(qint64 handle, const QJsonObject& body, const QJsonObject& jsep = {}, Reply reply = {});
    void onMessage(const QString& text);
    void onPublisherEvent(const QJsonObject& data);
    void onSubscriberEvent(const QJsonObject& data, const QJsonObject& jsep);
    void afterSession();
    void createRoom();
    void joinRoom();
    void publish();
    void subscribe(qint64 feed);
    void trickle(qint64 handle, MediaPeer* peer);
    void onRemoteFrame(const QImage& frame);
    void failJoin(bool roomMissing, const QString& reason);
    void finish(End why, const QString& detail);

    Options m_options;
    QWebSocket* m_socket = nullptr;
    QTimer* m_keepalive = nullptr;
    QTimer* m_watchdog = nullptr;
    QTimer* m_joinTimer = nullptr;
    QHash<QString, Reply> m_pending;
    quint64 m_transaction = 0;
    qint64 m_session = 0;
    qint64 m_publisherHandle = 0;
    qint64 m_subscriberHandle = 0;
    qint64 m_ownFeed = 0;
    qint64 m_privateId = 0;
    qint64 m_watchedFeed = 0;
    bool m_joined = false;
    bool m_ended = false;
    QPointer<MediaPeer> m_sender;
    QPointer<MediaPeer> m_receiver;
};

} // namespace platform::media
