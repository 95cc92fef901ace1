#include "Platform/kits/xmpp/Connection.h"

#include <QHash>
#include <QSocketNotifier>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strophe.h>
#include <sys/socket.h>

namespace platform::xmpp {

namespace {

// libstrophe hands its sockopt callback the connection only: this finds ours.
QHash<xmpp_conn_t*, Connection*>& liveConnections()
{
    static QHash<xmpp_conn_t*, Connection*> map;
    return map;
}

} // namespace

Connection::Connection(std::function<bool()> sessionUp)
    : m_sessionUp(std::move(sessionUp))
{
    m_ctx = xmpp_ctx_new(nullptr, nullptr); // no logger: stanzas hold passwords and messages
    m_conn = xmpp_conn_new(m_ctx);
    liveConnections().insert(m_conn, this);
    xmpp_conn_set_sockopt_callback(m_conn, &Connection::sockopt);
    m_tick.setInterval(250);
    QObject::connect(&m_tick, &QTimer::timeout, &m_anchor, [this] { step(); });
    m_tick.start();
}

Connection::~Connection()
{
    m_dying = true;
    dropNotifiers();
    liveConnections().remove(m_conn);
    xmpp_conn_release(m_conn);
    xmpp_ctx_free(m_ctx);
}

int Connection::sockopt(xmpp_conn_t* c, void* sock)
{
    Connection* self = liveConnections().value(c);
    const int fd = *static_cast<int*>(sock);
    // Without it every small stanza waits for the peer's delayed acknowledgement (about 40 ms).
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (self)
        self->watch(fd);
    return 0;
}

void Connection::watch(int socket)
{
    dropNotifiers();
    m_fd = socket;
    m_reader = new QSocketNotifier(m_fd, QSocketNotifier::Read);
    m_writer = new QSocketNotifier(m_fd, QSocketNotifier::Write);
    QObject::connect(m_reader, &QSocketNotifier::activated, &m_anchor, [this] { step(); });
    QObject::connect(m_writer, &QSocketNotifier::activated, &m_anchor, [this] { step(); });
}

void Connection::dropNotifiers()
{
    for (QSocketNotifier* n : { m_reader, m_writer })
        if (n) {
            n->setEnabled(false);
            n->deleteLater();
        }
    m_reader = m_writer = nullptr;
    m_fd = -1;
}

bool Connection::inputWaiting() const
{
    if (m_fd < 0)
        return false;
    pollfd p { m_fd, POLLIN, 0 };
    return ::poll(&p, 1, 0) > 0;
}

void Connection::step()
{
    if (m_dying || m_stepping)
        return;
    m_stepping = true;
    if (!m_heard && m_fd >= 0) {
        char byte;
        m_heard = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }
    for (int i = 0; i < 16 && !m_dying; ++i) {
        xmpp_run_once(m_ctx, 0);
        if (!inputWaiting()) {
            xmpp_run_once(m_ctx, 0);
            break;
        }
    }
    m_stepping = false;
    if (m_dying)
        return;
    if (!m_sessionUp() && !m_handshakePending) {
        // libstrophe moves some handshake steps only from inside its own loop, not on socket
        // events: until the session is up, the loop turns every millisecond, not every tick.
        m_handshakePending = true;
        QTimer::singleShot(1, &m_anchor, [this] {
            m_handshakePending = false;
            step();
        });
    }
    if (!m_latePending) {
        // An answer that arrived during the last pass, and whatever the handlers queued.
        m_latePending = true;
        QTimer::singleShot(1, &m_anchor, [this] {
            m_latePending = false;
            if (!m_dying && !m_stepping)
                xmpp_run_once(m_ctx, 0);
            updateWriter();
        });
    }
    updateWriter();
}

void Connection::updateWriter()
{
    if (m_writer)
        m_writer->setEnabled(xmpp_conn_is_connecting(m_conn) || xmpp_conn_send_queue_len(m_conn) > 0);
}

void Connection::kick()
{
    if (!m_kickPending) {
        m_kickPending = true;
        QTimer::singleShot(0, &m_anchor, [this] {
            m_kickPending = false;
            step();
        });
    }
}

void Connection::cut()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
    kick();
}

} // namespace platform::xmpp
