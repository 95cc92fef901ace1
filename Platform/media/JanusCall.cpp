/*
 * Runs a two-party video call through a Janus video room over a WebSocket. Each step starts from
 * the reply to the one before: session, publisher handle, room, join, then publishing; a second
 * handle subscribes to the first foreign feed found. Replies are matched to requests by
 * transaction, and other messages are routed by the handle that sent them. A call ends once,
 * through failJoin before the room is joined or through finish, and m_ended makes whatever comes
 * later a no-op. Closing a room is a separate exchange on its own connection.
 */
#include "Platform/media/JanusCall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>
#include <utility>

namespace platform::media {

namespace {
const QString kPlugin = QStringLiteral("janus.plugin.videoroom");
constexpr int kRoomExists = 427;
// Covers the whole exchange of closeRoom, from connecting to the room's answer.
constexpr int kCloseTimeoutMs = 5000;
// Janus's ids reach 2^53: the largest integer a JSON number carries exactly.
constexpr qint64 kLargestRoom = (qint64(1) << 53) - 1;

// Reads the error at the top level of a message, where Janus reports session and handle failures.
// The plugin's own errors lie inside pluginData instead, so callers that talk to the plugin look
// in both places.
QString errorText(const QJsonObject& message)
{
    const QJsonObject error = message.value(QStringLiteral("error")).toObject();
    return QStringLiteral("%1 %2")
        .arg(error.value(QStringLiteral("code")).toInteger())
        .arg(error.value(QStringLiteral("reason")).toString());
}

// A missing level gives an empty object, so callers can look up fields without checking first.
QJsonObject pluginData(const QJsonObject& message)
{
    return message.value(QStringLiteral("plugindata")).toObject().value(QStringLiteral("data")).toObject();
}
} // namespace

// Only prepares the timers; nothing reaches the network before start.
JanusCall::JanusCall(const Options& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_keepalive(new QTimer(this))
    , m_watchdog(new QTimer(this))
    , m_joinTimer(new QTimer(this))
{
    m_keepalive->setInterval(m_options.keepaliveMs);
    // Janus drops a session it has not heard from for a while, so this runs from the session's
    // creation to the end of the call.
    connect(m_keepalive, &QTimer::timeout, this, [this] {
        send({ { QStringLiteral("janus"), QStringLiteral("keepalive") } });
    });
    m_watchdog->setSingleShot(true);
    m_watchdog->setInterval(m_options.frameTimeoutMs);
    // Fires only when no remote picture arrives for the whole interval, because onRemoteFrame
    // restarts it with each one.
    connect(m_watchdog, &QTimer::timeout, this,
        [this] { finish(End::MediaStopped, QStringLiteral("no picture for %1 ms").arg(m_options.frameTimeoutMs)); });
    m_joinTimer->setSingleShot(true);
    m_joinTimer->setInterval(m_options.joinTimeoutMs);
    connect(
        m_joinTimer, &QTimer::timeout, this, [this] { failJoin(false, QStringLiteral("no answer from the server")); });
}

JanusCall::~JanusCall()
{
    // Set first, so that a signal raised while the peers are being deleted finds the call already
    // over. Destruction emits neither ended nor joinFailed, and sends no farewell to the server.
    m_ended = true;
    delete m_sender;
    delete m_receiver;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

// Accepts 1 to 16 digits with a value from 1 to 2^53 - 1. The output is written only when the
// result is true.
bool JanusCall::isRoomNumber(const QString& meetingNumber, qint64* room)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,16}$"));
    if (!digits.match(meetingNumber).hasMatch())
        return false;
    // Sixteen digits cannot overflow 64 bits, but they can pass the limit: 9007199254740991 is
    // accepted and 9007199254740992 is refused.
    const qint64 value = meetingNumber.toLongLong();
    if (value <= 0 || value > kLargestRoom)
        return false;
    *room = value;
    return true;
}

void JanusCall::start()
{
    // A second start, or one after the end, does nothing; an object serves for one call.
    if (m_socket || m_ended)
        return;
    const QString scheme = m_options.server.scheme();
    if (!m_options.server.isValid() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        // Deferred to the event loop, so that joinFailed is not emitted while the caller is still
        // inside start.
        QTimer::singleShot(0, this, [this] { failJoin(false, QStringLiteral("no meeting server configured")); });
        return;
    }
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QWebSocket::connected, this, [this] {
        send({ { QStringLiteral("janus"), QStringLiteral("create") } }, 0, [this](const QJsonObject& reply) {
            if (reply.value(QStringLiteral("janus")).toString() != QLatin1String("success"))
                return failJoin(false, errorText(reply));
            m_session = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
            m_keepalive->start();
            afterSession();
        });
    });
    // The same loss of connection has two meanings: before the join it is a failed join,
    // afterwards it is the end of a running call.
    connect(m_socket, &QWebSocket::disconnected, this, [this] {
        if (!m_joined)
            failJoin(false, QStringLiteral("the meeting server closed the connection"));
        else
            finish(End::ServerGone, QStringLiteral("the meeting server closed the connection"));
    });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &JanusCall::onMessage);
    // Janus closes a connection that does not name its protocol at once, without a word.
    QWebSocketHandshakeOptions handshake;
    handshake.setSubprotocols({ QStringLiteral("janus-protocol") });
    // One timeout spans everything from connecting to the join reply; joinRoom stops it.
    m_joinTimer->start();
    m_socket->open(QNetworkRequest(m_options.server), handshake);
}

// Also works before the join has finished, in which case the listener gets ended and not
// joinFailed.
void JanusCall::leave()
{
    finish(End::Left, QString());
}

void JanusCall::setAudioMuted(bool muted)
{
    // Remembered in the options, because the sender may not exist yet; publish applies the value
    // when it creates one.
    m_options.audioMuted = muted;
    if (m_sender)
        m_sender->setAudioMuted(muted);
}

// Adds the transaction and the ids that address the message. A handle of 0 means the message goes
// to the session or the server itself. Without an open connection the message is dropped and its
// reply is never called.
void JanusCall::send(QJsonObject message, qint64 handle, Reply reply)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    const QString transaction = QString::number(++m_transaction);
    message.insert(QStringLiteral("transaction"), transaction);
    if (m_session)
        message.insert(QStringLiteral("session_id"), m_session);
    if (handle)
        message.insert(QStringLiteral("handle_id"), handle);
    // Stored before the message goes out; onMessage removes it when the answer comes, so each
    // reply runs at most once.
    if (reply)
        m_pending.insert(transaction, std::move(reply));
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

// Janus may acknowledge a plugin request first and send the real result as an event with the same
// transaction. Since onMessage skips acknowledgements, the reply receives that result.
void JanusCall::sendToPlugin(qint64 handle, const QJsonObject& body, const QJsonObject& jsep, Reply reply)
{
    QJsonObject message { { QStringLiteral("janus"), QStringLiteral("message") }, { QStringLiteral("body"), body } };
    if (!jsep.isEmpty())
        message.insert(QStringLiteral("jsep"), jsep);
    send(message, handle, std::move(reply));
}

void JanusCall::onMessage(const QString& text)
{
    if (m_ended)
        return;
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString kind = message.value(QStringLiteral("janus")).toString();
    // An ack carries the transaction of its request, so it must be dropped before the lookup
    // below; otherwise it would use up the reply meant for the real answer.
    if (kind == QLatin1String("ack") || kind == QLatin1String("keepalive"))
        return;
    const QString transaction = message.value(QStringLiteral("transaction")).toString();
    if (!transaction.isEmpty() && m_pending.contains(transaction)) {
        // Taken out of the table before it runs, because a reply may send further requests, which
        // add entries, or end the call, which clears the table.
        const Reply reply = m_pending.take(transaction);
        reply(message);
        return;
    }
    // The id of the handle that raised the message, or 0 when absent. The checks for non-zero keep
    // such a message from matching a handle that is not attached yet.
    const qint64 sender = message.value(QStringLiteral("sender")).toInteger();
    if (kind == QLatin1String("event")) {
        if (sender && sender == m_publisherHandle)
            onPublisherEvent(pluginData(message));
        else if (sender && sender == m_subscriberHandle)
            onSubscriberEvent(pluginData(message), message.value(QStringLiteral("jsep")).toObject());
    } else if (kind == QLatin1String("hangup") && sender && sender == m_subscriberHandle) {
        // A hangup on the receiving side is taken as the other party leaving, while one on the
        // publishing side means our own media failed.
        finish(End::PeerLeft, message.value(QStringLiteral("reason")).toString());
    } else if (kind == QLatin1String("hangup") && sender && sender == m_publisherHandle) {
        finish(End::MediaFailed, message.value(QStringLiteral("reason")).toString());
    } else if (kind == QLatin1String("timeout")) {
        finish(End::ServerGone, QStringLiteral("the meeting server dropped the session"));
    }
}

// Attaches the handle used for creating the room, joining and publishing. Receiving gets a handle
// of its own in subscribe.
void JanusCall::afterSession()
{
    send({ { QStringLiteral("janus"), QStringLiteral("attach") }, { QStringLiteral("plugin"), kPlugin } }, 0,
        [this](const QJsonObject& reply) {
            if (reply.value(QStringLiteral("janus")).toString() != QLatin1String("success"))
                return failJoin(false, errorText(reply));
            m_publisherHandle = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
            createRoom();
        });
}

// Both parties ask for the same room, and whoever comes second is told it exists. That refusal
// still arrives as a Janus success with an error code inside the plugin data, hence the two levels
// checked below.
void JanusCall::createRoom()
{
    const QJsonObject body { { QStringLiteral("request"), QStringLiteral("create") },
        { QStringLiteral("room"), m_options.room }, { QStringLiteral("publishers"), 4 },
        { QStringLiteral("videocodec"), QStringLiteral("vp8") },
        { QStringLiteral("audiocodec"), QStringLiteral("opus") }, { QStringLiteral("notify_joining"), true },
        { QStringLiteral("bitrate"), 1000000 } };
    sendToPlugin(m_publisherHandle, body, {}, [this](const QJsonObject& reply) {
        const QJsonObject data = pluginData(reply);
        // An existing room is the other party's: it is joined as it is.
        if (reply.value(QStringLiteral("janus")).toString() == QLatin1String("success")
            && (data.value(QStringLiteral("videoroom")).toString() == QLatin1String("created")
                || data.value(QStringLiteral("error_code")).toInt() == kRoomExists))
            return joinRoom();
        // Passes true because the room itself was refused, unlike the earlier failures of
        // connection, session or handle.
        failJoin(true, data.value(QStringLiteral("error")).toString() + errorText(reply));
    });
}

void JanusCall::joinRoom()
{
    const QJsonObject body { { QStringLiteral("request"), QStringLiteral("join") },
        { QStringLiteral("ptype"), QStringLiteral("publisher") }, { QStringLiteral("room"), m_options.room },
        { QStringLiteral("display"), m_options.display } };
    sendToPlugin(m_publisherHandle, body, {}, [this](const QJsonObject& reply) {
        const QJsonObject data = pluginData(reply);
        if (data.value(QStringLiteral("videoroom")).toString() != QLatin1String("joined"))
            return failJoin(true, data.value(QStringLiteral("error")).toString() + errorText(reply));
        // Our own feed id is kept so that onPublisherEvent does not subscribe to ourselves; the
        // private id is handed over later with the subscription.
        m_ownFeed = data.value(QStringLiteral("id")).toInteger();
        m_privateId = data.value(QStringLiteral("private_id")).toInteger();
        // The state is settled before the signal, since a listener may call leave from its slot;
        // the check after the signal then keeps a finished call from publishing.
        m_joined = true;
        m_joinTimer->stop();
        emit joined();
        if (m_ended)
            return;
        publish();
        // The join reply already lists the feeds present in the room. Parties that publish later
        // are announced by events, which take the same path.
        onPublisherEvent(data);
    });
}

// Starts sending our picture and sound. The local description travels with the publish request,
// and the server's answer completes the negotiation.
void JanusCall::publish()
{
    m_sender = new MediaPeer(m_options.mediaAddress, this);
    m_sender->setAudioMuted(m_options.audioMuted);
    connect(m_sender, &MediaPeer::localDescription, this, [this](const QString& type, const QString& sdp) {
        const QJsonObject jsep { { QStringLiteral("type"), type }, { QStringLiteral("sdp"), sdp } };
        const QJsonObject body { { QStringLiteral("request"), QStringLiteral("publish") },
            { QStringLiteral("audio"), true }, { QStringLiteral("video"), true } };
        sendToPlugin(m_publisherHandle, body, jsep, [this](const QJsonObject& reply) {
            const QJsonObject answer = reply.value(QStringLiteral("jsep")).toObject();
            // An event without an answer is a refusal. The sender is checked too, because it may
            // be gone by the time the reply comes.
            if (answer.value(QStringLiteral("type")).toString() != QLatin1String("answer") || !m_sender)
                return finish(End::MediaFailed, pluginData(reply).value(QStringLiteral("error")).toString());
            m_sender->setRemoteDescription(QStringLiteral("answer"), answer.value(QStringLiteral("sdp")).toString());
        });
    });
    connect(m_sender, &MediaPeer::previewFrame, this, &JanusCall::previewFrame);
    connect(m_sender, &MediaPeer::failed, this, [this](const QString& reason) { finish(End::MediaFailed, reason); });
    // Connected before startPublishing, so that no early candidate goes unheard.
    trickle(m_publisherHandle, m_sender);
    QString error;
    if (!m_sender->startPublishing(m_options.source, &error))
        finish(End::MediaFailed, error);
}

// Forwards a peer's network candidates as they are found. The handle is captured by value and ties
// the peer to its own side of the call: publisher or subscriber.
void JanusCall::trickle(qint64 handle, MediaPeer* peer)
{
    connect(peer, &MediaPeer::localCandidate, this, [this, handle](int index, const QString& candidate) {
        send({ { QStringLiteral("janus"), QStringLiteral("trickle") },
                 { QStringLiteral("candidate"),
                     QJsonObject {
                         { QStringLiteral("candidate"), candidate }, { QStringLiteral("sdpMLineIndex"), index } } } },
            handle);
    });
    // Tells Janus that no more candidates will follow for this handle.
    connect(peer, &MediaPeer::candidatesComplete, this, [this, handle] {
        send({ { QStringLiteral("janus"), QStringLiteral("trickle") },
                 { QStringLiteral("candidate"), QJsonObject { { QStringLiteral("completed"), true } } } },
            handle);
    });
}

void JanusCall::onPublisherEvent(const QJsonObject& data)
{
    // The room itself is gone: whoever closed it closed the meeting for everyone in it.
    if (data.value(QStringLiteral("videoroom")).toString() == QLatin1String("destroyed"))
        return finish(End::Closed, QStringLiteral("the meeting was closed"));
    // The feed watched is gone: `leaving` after a leave, `unpublished` (twice) when its session ends.
    for (const char* key : { "leaving", "unpublished" }) {
        // The value is not always a feed number, so its type is checked first. With feed 7
        // watched, a 7 here ends the call and a 9 is passed over.
        const QJsonValue gone = data.value(QLatin1String(key));
        if (m_watchedFeed && gone.isDouble() && gone.toInteger() == m_watchedFeed)
            return finish(End::PeerLeft, QStringLiteral("the other party left"));
    }
    // One remote feed is watched per call. Its loss ends the call, so it is never replaced by
    // another.
    if (m_watchedFeed)
        return;
    for (const QJsonValue& v : data.value(QStringLiteral("publishers")).toArray()) {
        const qint64 feed = v.toObject().value(QStringLiteral("id")).toInteger();
        if (feed && feed != m_ownFeed)
            return subscribe(feed);
    }
}

// One active stream is enough to go on, and a stream that does not state its activity counts as
// active. An update that lists no streams ends the call.
void JanusCall::onSubscriberEvent(const QJsonObject& data, const QJsonObject&)
{
    if (data.value(QStringLiteral("videoroom")).toString() != QLatin1String("updated"))
        return;
    for (const QJsonValue& v : data.value(QStringLiteral("streams")).toArray())
        if (v.toObject().value(QStringLiteral("active")).toBool(true))
            return;
    finish(End::PeerLeft, QStringLiteral("the other party's media ended"));
}

void JanusCall::subscribe(qint64 feed)
{
    // Set before the attach is answered, so that a further publisher event cannot start a second
    // subscription and a departure during the setup is still noticed.
    m_watchedFeed = feed;
    send({ { QStringLiteral("janus"), QStringLiteral("attach") }, { QStringLiteral("plugin"), kPlugin } }, 0,
        [this, feed](const QJsonObject& reply) {
            if (reply.value(QStringLiteral("janus")).toString() != QLatin1String("success"))
                return finish(End::MediaFailed, errorText(reply));
            m_subscriberHandle = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
            const QJsonObject body { { QStringLiteral("request"), QStringLiteral("join") },
                { QStringLiteral("ptype"), QStringLiteral("subscriber") }, { QStringLiteral("room"), m_options.room },
                { QStringLiteral("private_id"), m_privateId },
                { QStringLiteral("streams"), QJsonArray { QJsonObject { { QStringLiteral("feed"), feed } } } } };
            // The offer comes as the reply to the join and is therefore handled here, not in
            // onSubscriberEvent. Here the server offers and we answer, the reverse of publishing.
            sendToPlugin(m_subscriberHandle, body, {}, [this](const QJsonObject& event) {
                const QJsonObject offer = event.value(QStringLiteral("jsep")).toObject();
                if (offer.value(QStringLiteral("type")).toString() != QLatin1String("offer"))
                    return finish(End::MediaFailed, pluginData(event).value(QStringLiteral("error")).toString());
                m_receiver = new MediaPeer(m_options.mediaAddress, this);
                connect(
                    m_receiver, &MediaPeer::localDescription, this, [this](const QString& type, const QString& sdp) {
                        // Our answer goes out with the start request. No reply is registered, so
                        // the resulting event reaches onSubscriberEvent, which ignores it unless
                        // it reports updated streams.
                        sendToPlugin(m_subscriberHandle, { { QStringLiteral("request"), QStringLiteral("start") } },
                            { { QStringLiteral("type"), type }, { QStringLiteral("sdp"), sdp } });
                    });
                connect(m_receiver, &MediaPeer::remoteFrame, this, &JanusCall::onRemoteFrame);
                connect(m_receiver, &MediaPeer::remoteAudioLevel, this, &JanusCall::remoteAudioLevel);
                connect(m_receiver, &MediaPeer::failed, this,
                    [this](const QString& reason) { finish(End::MediaFailed, reason); });
                trickle(m_subscriberHandle, m_receiver);
                QString error;
                if (!m_receiver->startReceiving(m_options.playAudio, &error))
                    return finish(End::MediaFailed, error);
                // Given to the peer last, when the handlers for its answer, candidates, frames and
                // failure are all connected.
                m_receiver->setRemoteDescription(
                    QStringLiteral("offer"), offer.value(QStringLiteral("sdp")).toString());
                // From now on a picture is expected: none for a while ends the call.
                m_watchdog->start();
            });
        });
}

void JanusCall::onRemoteFrame(const QImage& frame)
{
    if (m_ended)
        return;
    // Each picture pushes the deadline back by the full timeout.
    m_watchdog->start();
    emit remoteFrame(frame);
}

// Ends a call that has not joined. roomMissing is true when creating or joining the room was
// refused, and false for trouble on the way there. No media peers exist at this stage, so only the
// timers and the socket need stopping.
void JanusCall::failJoin(bool roomMissing, const QString& reason)
{
    if (m_ended)
        return;
    m_ended = true;
    m_joinTimer->stop();
    m_keepalive->stop();
    if (m_socket) {
        // Disconnected before the abort, so that our own closing is not taken for the server's.
        m_socket->disconnect(this);
        m_socket->abort();
    }
    emit joinFailed(roomMissing, reason);
}

// Ends the call for the given reason; later calls are ignored, so ended is emitted at most once.
void JanusCall::finish(End why, const QString& detail)
{
    if (m_ended)
        return;
    m_ended = true;
    m_joinTimer->stop();
    m_keepalive->stop();
    m_watchdog->stop();
    // Open requests are forgotten without calling their replies. A reply that is running now has
    // already left the table.
    m_pending.clear();
    // Stopped now, deleted later: the end may come from inside one of their own signals.
    for (MediaPeer* peer : { m_sender.data(), m_receiver.data() })
        if (peer) {
            peer->stop();
            peer->disconnect(this);
            peer->deleteLater();
        }
    if (m_socket) {
        m_socket->disconnect(this);
        // The session's end tells the room at once that this party is gone.
        if (why != End::ServerGone && m_socket->state() == QAbstractSocket::ConnectedState) {
            // This still goes out although the call is marked as ended, because send looks only at
            // the socket's state. The flush hands the message to the network before the socket
            // closes.
            send({ { QStringLiteral("janus"), QStringLiteral("destroy") } });
            m_socket->flush();
            m_socket->close();
        } else {
            m_socket->abort();
        }
    }
    emit ended(why, detail);
}

// Destroys a room over a short connection of its own, without touching a running call. The outcome
// is reported at most once. The socket belongs to the context, so if the context is destroyed
// first, done is not called.
void JanusCall::closeRoom(
    const QUrl& server, qint64 room, QObject* context, std::function<void(bool closed, const QString& why)> done)
{
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, context);
    socket->setProxy(QNetworkProxy::NoProxy);
    // The steps' replies come in order on this connection: session, handle, then the room's own answer.
    struct Steps {
        qint64 session = 0;
        qint64 handle = 0;
        bool over = false;
    };
    // Shared by the handlers below, which outlive this function.
    auto steps = std::make_shared<Steps>();
    const auto conclude = [socket, steps, done](bool closed, const QString& why) {
        // The answer, a lost connection and the timeout may each try to conclude; the first one
        // wins.
        if (std::exchange(steps->over, true))
            return;
        socket->disconnect();
        socket->close();
        socket->deleteLater();
        done(closed, why);
    };
    const auto send = [socket, steps](QJsonObject message) {
        // One fixed transaction is enough, since a request is sent only after the previous one has
        // been answered.
        message.insert(QStringLiteral("transaction"), QStringLiteral("close"));
        if (steps->session)
            message.insert(QStringLiteral("session_id"), steps->session);
        if (steps->handle)
            message.insert(QStringLiteral("handle_id"), steps->handle);
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    };
    QObject::connect(socket, &QWebSocket::connected, socket, [send] {
        send({ { QStringLiteral("janus"), QStringLiteral("create") } });
    });
    QObject::connect(
        socket, &QWebSocket::textMessageReceived, socket, [steps, send, conclude, room](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString kind = message.value(QStringLiteral("janus")).toString();
            if (kind == QLatin1String("ack"))
                return;
            if (kind != QLatin1String("success"))
                return conclude(false, errorText(message));
            const qint64 id = message.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
            // The ids gathered so far tell which step a success belongs to: the first brings the
            // session, the second the handle, and the third is the plugin's answer about the room.
            if (!steps->session) {
                steps->session = id;
                return send(
                    { { QStringLiteral("janus"), QStringLiteral("attach") }, { QStringLiteral("plugin"), kPlugin } });
            }
            if (!steps->handle) {
                steps->handle = id;
                return send({ { QStringLiteral("janus"), QStringLiteral("message") },
                    { QStringLiteral("body"),
                        QJsonObject { { QStringLiteral("request"), QStringLiteral("destroy") },
                            { QStringLiteral("room"), room } } } });
            }
            const QJsonObject data = pluginData(message);
            // A success at the Janus level may still carry a plugin error, so only the word
            // destroyed counts as closed.
            conclude(data.value(QStringLiteral("videoroom")).toString() == QLatin1String("destroyed"),
                data.value(QStringLiteral("error")).toString());
        });
    QObject::connect(socket, &QWebSocket::disconnected, socket,
        [conclude] { conclude(false, QStringLiteral("the meeting server closed the connection")); });
    // The socket is the timer's context, so the timeout does not fire once the socket has been
    // deleted.
    QTimer::singleShot(
        kCloseTimeoutMs, socket, [conclude] { conclude(false, QStringLiteral("the meeting server did not answer")); });
    QWebSocketHandshakeOptions handshake;
    handshake.setSubprotocols({ QStringLiteral("janus-protocol") });
    socket->open(QNetworkRequest(server), handshake);
}
} // namespace platform::media
