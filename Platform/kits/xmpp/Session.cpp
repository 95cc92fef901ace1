/*
 * Runs the account's XMPP connection through libstrophe: opening it, noticing when it dies, and
 * coming back after a growing wait. open builds a Connection and registers the Glue callbacks,
 * which hand messages and presences to m_events and iq stanzas to handleIq. m_up turns true in
 * established, and send and sendIq put nothing on the wire without it. Each request's callback
 * waits in m_iqs until its reply, its time-out or failPendingIqs takes it. Callbacks that report a
 * failure at once go through later, so callers are not re-entered.
 */
#include "Platform/kits/xmpp/Session.h"

#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/xmpp/Connection.h"
#include "Platform/kits/xmpp/Wire.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>

namespace platform {

XmppServer XmppServer::fromConfig()
{
    const Config& c = Services::config();
    XmppServer s;
    s.host = c.value(QStringLiteral("messaging/host"), s.host);
    s.port = quint16(c.value(QStringLiteral("messaging/port")).toUInt());
    // A missing or unreadable port is read as 0 and becomes 5222, the usual XMPP client port.
    if (s.port == 0)
        s.port = 5222;
    s.domain = c.value(QStringLiteral("messaging/domain"), s.domain);
    s.conference = c.value(QStringLiteral("messaging/conference"));
    s.chatrooms = c.value(QStringLiteral("messaging/chatrooms"));
    s.upload = c.value(QStringLiteral("messaging/upload"));
    s.caFile = c.value(QStringLiteral("messaging/ca_file"));
    return s;
}

namespace xmpp {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// libstrophe's callbacks, in C: they land here.
struct Session::Glue {
    static void connection(
        xmpp_conn_t*, xmpp_conn_event_t event, int error, xmpp_stream_error_t* streamError, void* data)
    {
        auto* session = static_cast<Session*>(data);
        // Events of a connection that is already being dropped must not change the session's
        // state.
        if (!session->m_connection || session->m_connection->isDying())
            return;
        if (event == XMPP_CONN_CONNECT) {
            session->established();
        } else if (event == XMPP_CONN_DISCONNECT || event == XMPP_CONN_FAIL) {
            // Read now, because the connection may be gone by the time the queued handler runs.
            session->m_serverSpoke = session->m_connection->heardServer();
            session->m_connection->dropNotifiers();
            // The stream error belongs to libstrophe and lasts only for this callback, so just its
            // number is carried on, with -1 for none.
            const int type = streamError ? int(streamError->type) : -1;
            // Handled after libstrophe has left the callback: the handler may drop the connection.
            QPointer<Session> guard(session);
            QTimer::singleShot(0, session, [guard, error, type, had = streamError != nullptr] {
                if (guard && guard->m_events.disconnected)
                    guard->m_events.disconnected(error, type, had);
            });
        }
    }
    static int message(xmpp_conn_t*, xmpp_stanza_t* stanza, void* data)
    {
        auto* session = static_cast<Session*>(data);
        // Every stanza handler counts, since ping takes any incoming stanza as a sign of life.
        ++session->m_stanzasIn;
        session->m_events.message(stanza);
        // A nonzero return keeps the handler registered for the next stanza.
        return 1;
    }
    static int presence(xmpp_conn_t*, xmpp_stanza_t* stanza, void* data)
    {
        auto* session = static_cast<Session*>(data);
        ++session->m_stanzasIn;
        session->m_events.presence(stanza);
        return 1;
    }
    static int iq(xmpp_conn_t*, xmpp_stanza_t* stanza, void* data)
    {
        auto* session = static_cast<Session*>(data);
        ++session->m_stanzasIn;
        session->handleIq(stanza);
        return 1;
    }
};

Session::Session(XmppServer server, Notify notify)
    : m_server(std::move(server))
    , m_notify(std::move(notify))
{
    m_domains = { m_server.domain, m_server.conferenceDomain(), m_server.chatroomDomain() };
    m_connectTimer.setSingleShot(true);
    // Limits the whole way to a finished login: a connection that is not up when the timer fires
    // is cut.
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        if (m_connection && !m_up)
            m_connection->cut();
    });
    m_pingTimer.setInterval(m_server.pingIntervalMs);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] { ping(); });
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        // Checked again on firing, since the user may have signed out or a connection may have
        // been opened during the wait.
        if (isSignedIn() && !m_connection)
            open();
    });
    xmpp_initialize();
}

Session::~Session()
{
    // The callbacks hold a plain pointer to this session, so the connection goes while the other
    // members still exist. Requests still waiting are then dropped without an answer.
    m_connection.reset();
    m_iqs.clear();
}

QString Session::bareJid(const QString& user) const
{
    return user + u'@' + m_server.domain;
}

xmpp_ctx_t* Session::ctx() const
{
    return m_connection ? m_connection->context() : nullptr;
}

std::shared_ptr<MessageStore> Session::sharedStore()
{
    // Hands out a shared copy, so a holder keeps its store alive even if closeStore or openStore
    // changes m_store meanwhile.
    std::lock_guard lock(m_storeSwap);
    return m_store;
}

void Session::openStore(const QString& path)
{
    auto store = std::make_shared<MessageStore>(path);
    // The lock covers only the swap. It is released before the local pointer, which now holds the
    // old store, lets go of it.
    std::lock_guard lock(m_storeSwap);
    m_store.swap(store);
}

void Session::closeStore()
{
    std::lock_guard lock(m_storeSwap);
    m_store.reset();
}

void Session::open()
{
    m_connection = std::make_unique<Connection>([this] { return m_up; });
    m_up = false;
    xmpp_conn_t* conn = m_connection->handle();
    // One resource per kit: a second device of the same account replaces this session (a conflict).
    if (m_resource.isEmpty())
        m_resource = QStringLiteral("quordoctor");
    xmpp_conn_set_jid(conn, (bareJid(m_user) + u'/' + m_resource).toUtf8().constData());
    xmpp_conn_set_pass(conn, m_password.toUtf8().constData());
    long flags = 0;
    if (isLoopbackHost(m_server.host)) {
        flags |= XMPP_CONN_FLAG_DISABLE_TLS;
    } else {
        // Off this machine only with a verified certificate.
        flags |= XMPP_CONN_FLAG_MANDATORY_TLS;
        if (!m_server.caFile.isEmpty())
            xmpp_conn_set_cafile(conn, QFile::encodeName(m_server.caFile).constData());
    }
    // A new session always syncs from the archive, so a resumed stream would only deliver twice.
    flags |= XMPP_CONN_FLAG_DISABLE_SM;
    xmpp_conn_set_flags(conn, flags);
    xmpp_handler_add(conn, &Glue::message, nullptr, "message", nullptr, this);
    xmpp_handler_add(conn, &Glue::presence, nullptr, "presence", nullptr, this);
    xmpp_handler_add(conn, &Glue::iq, nullptr, "iq", nullptr, this);
    // The host and port are always given: without them libstrophe makes a blocking DNS lookup.
    const QByteArray host = m_server.host.toUtf8();
    if (xmpp_connect_client(conn, host.constData(), m_server.port, &Glue::connection, this) != XMPP_EOK) {
        // Reported through later, so that the handler runs after open has returned, as with a
        // connection that fails afterwards.
        later([this] { m_events.disconnected(ECONNREFUSED, -1, false); });
        return;
    }
    m_connectTimer.start(m_server.connectTimeoutMs);
    m_connection->kick();
}

void Session::established()
{
    m_connectTimer.stop();
    // Set before the event, because its handler can send only once the session is up.
    m_up = true;
    ++m_sessionCount;
    m_reconnectAttempts = 0;
    m_events.connected();
}

void Session::close(bool clean)
{
    m_pingTimer.stop();
    m_connectTimer.stop();
    m_reconnectTimer.stop();
    // The goodbye must go while m_up is still true, since send discards stanzas once it is false.
    // Requests in m_iqs are not answered here; that is left to failPendingIqs.
    if (m_connection && clean && m_up) {
        xmpp_stanza_t* p = xmpp_presence_new(m_connection->context());
        xmpp_stanza_set_type(p, "unavailable");
        send(p);
        xmpp_disconnect(m_connection->handle());
        m_connection->step();
    }
    m_up = false;
    m_connection.reset();
    // A probe of the old session must not judge the next one.
    m_pingId.clear();
}

void Session::failPendingIqs()
{
    // The table is emptied first, so a callback that sends a new request adds to a fresh table and
    // not to the one being walked.
    auto iqs = std::exchange(m_iqs, {});
    for (auto it = iqs.begin(); it != iqs.end(); ++it)
        if (it.value())
            it.value()(nullptr);
}

void Session::scheduleReconnect()
{
    // A wait already running keeps its time and is not counted as another attempt.
    if (m_reconnectTimer.isActive())
        return;
    const qint64 first = std::max(1, m_server.reconnectDelayMs);
    const qint64 ceiling = std::max<qint64>(first, m_server.reconnectMaxDelayMs);
    // The wait doubles with each attempt up to the ceiling. With a first delay of 1000 and a
    // ceiling of 60000, attempt 0 waits 1000, attempt 3 waits 8000, and attempt 6 would wait 64000
    // but gets 60000. Capping the shift at 30 keeps the value within 64 bits.
    const qint64 delay = std::min(ceiling, first << std::min(m_reconnectAttempts, 30));
    ++m_reconnectAttempts;
    // Half of the wait is random, so that the clients one server restart cut off do not all come back
    // in the same instant; a server away for long costs a few attempts a minute, not ten a second.
    const qint64 jittered = delay / 2 + qint64(QRandomGenerator::global()->bounded(quint32(delay / 2 + 1)));
    m_reconnectTimer.start(int(jittered));
}

void Session::reconnectNow()
{
    // An existing connection is left alone, even one still on its way up.
    if (!isSignedIn() || m_connection)
        return;
    m_reconnectTimer.stop();
    m_reconnectAttempts = 0;
    open();
}

// Takes over the caller's reference: the stanza is released whether it was sent or dropped, so the
// caller must not use it afterwards.
void Session::send(xmpp_stanza_t* stanza)
{
    if (m_connection && m_up) {
        xmpp_send(m_connection->handle(), stanza);
        m_connection->kick();
    }
    xmpp_stanza_release(stanza);
}

void Session::sendIq(xmpp_stanza_t* iq, IqReply reply, int timeoutMs)
{
    if (!m_connection || !m_up) {
        xmpp_stanza_release(iq);
        later([reply = std::move(reply)] {
            if (reply)
                reply(nullptr);
        });
        return;
    }
    // An id the caller has set is kept; otherwise one is made, as the reply can be matched by
    // nothing else.
    QString id = attribute(iq, "id");
    if (id.isEmpty()) {
        id = newStanzaId();
        setAttr(iq, "id", id);
    }
    m_iqs.insert(id, std::move(reply));
    send(iq);
    // Finds nothing if the reply has already taken the callback. A null reply thus stands for a
    // time-out or a lost connection.
    QTimer::singleShot(timeoutMs, this, [this, id] {
        if (IqReply r = m_iqs.take(id))
            r(nullptr);
    });
}

void Session::handleIq(xmpp_stanza_t* stanza)
{
    const QString type = attribute(stanza, "type");
    if (type == u"result" || type == u"error") {
        const QString id = attribute(stanza, "id");
        // Even an error proves that the server answered. Clearing the id also disarms the probe's
        // time-out.
        if (id == m_pingId) {
            m_pingId.clear();
            return;
        }
        // A reply that comes after its time-out finds no callback and is dropped.
        if (IqReply r = m_iqs.take(id))
            r(stanza);
        return;
    }
    xmpp_stanza_t* query = childOfNs(stanza, "query", "jabber:iq:roster");
    const QString from = attribute(stanza, "from");
    // libstrophe's own reply helper gives nothing for a stanza without "from" (the server's pushes).
    const auto result = [&] {
        xmpp_stanza_t* reply = xmpp_iq_new(ctx(), "result", attribute(stanza, "id").toUtf8().constData());
        if (!from.isEmpty())
            setAttr(reply, "to", from);
        return reply;
    };
    // Roster changes are taken only from the server itself, with no sender or our own bare
    // address, so another user cannot alter the list.
    if (type == u"set" && query && (from.isEmpty() || from == bareJid(m_user))) {
        m_events.rosterPush(query);
        send(result());
        return;
    }
    if (type == u"get" || type == u"set") {
        if (childOfNs(stanza, "ping", "urn:xmpp:ping")) {
            send(result());
            return;
        }
        // Requests not handled above are refused, because the asker waits for either a result or
        // an error.
        if (!from.isEmpty())
            send(xmpp_stanza_reply_error(stanza, "cancel", "service-unavailable", nullptr));
    }
}

void Session::ping()
{
    if (!m_connection || !m_up)
        return;
    // A probe still out, with nothing heard since, is judged by its own time-out, not by the next
    // round: a probe interval shorter than the time-out must not shorten the server's time to answer.
    if (!m_pingId.isEmpty() && m_stanzasIn == m_stanzasAtPing)
        return;
    m_stanzasAtPing = m_stanzasIn;
    // A new id makes the timers of earlier probes do nothing when they fire.
    m_pingId = newStanzaId();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx(), "get", m_pingId.toUtf8().constData());
    setAttr(iq, "to", m_server.domain);
    add(iq, element(ctx(), "ping", "urn:xmpp:ping"));
    send(iq);
    const QString id = m_pingId;
    QTimer::singleShot(m_server.pingTimeoutMs, this, [this, id] {
        // Anything heard since the probe counts, not just its answer: with 12 stanzas at the ping
        // and 13 now, the connection stays.
        if (m_pingId == id && m_connection && m_stanzasIn == m_stanzasAtPing) {
            m_pingId.clear();
            m_connection->cut();
        }
    });
}

// Runs the task from the session's event loop after the current call has returned; a task still
// queued when the session is destroyed does not run.
void Session::later(std::function<void()> task)
{
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

// The callback never runs inside this call, and an empty one is skipped.
void Session::answer(MessagingDone done, std::optional<MessagingError> e)
{
    later([done = std::move(done), e = std::move(e)] {
        if (done)
            done(e);
    });
}

} // namespace xmpp
} // namespace platform
