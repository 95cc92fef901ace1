#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QSocketNotifier;
typedef struct _xmpp_ctx_t xmpp_ctx_t;
typedef struct _xmpp_conn_t xmpp_conn_t;

namespace platform::xmpp {

// One libstrophe context and connection, stepped by Qt's event loop: socket notifiers wake it when
// the socket can be read or written, a single-shot timer after each send, and a slow tick for the
// library's own timers (its connect time-out, stream management).
class Connection final {
public:
    // `sessionUp` tells whether the stream is past its handshake.
    explicit Connection(std::function<bool()> sessionUp);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xmpp_ctx_t* context() const { return m_ctx; }
    xmpp_conn_t* handle() const { return m_conn; }
    // Set while the connection is being torn down: libstrophe's callbacks must not act then.
    bool isDying() const { return m_dying; }
    // The server has said something: a closed stream after that is a refusal.
    bool heardServer() const { return m_heard; }

    // Runs libstrophe until it has nothing more to read, and flushes what it queued.
    void step();
    // A step soon, after a send.
    void kick();
    // Ends the socket at once: a connection gone silent never answers a polite close.
    void cut();
    // The socket is closed (or about to be): its notifiers go, later, since one may be signalling now.
    void dropNotifiers();

private:
    static int sockopt(xmpp_conn_t* c, void* sock);
    void watch(int socket);
    bool inputWaiting() const;
    void updateWriter();

    std::function<bool()> m_sessionUp;
    // Context of every timer and notifier connection: none outlives the connection.
    QObject m_anchor;
    xmpp_ctx_t* m_ctx = nullptr;
    xmpp_conn_t* m_conn = nullptr;
    int m_fd = -1;
    QSocketNotifier* m_reader = nullptr;
    QSocketNotifier* m_writer = nullptr;
    QTimer m_tick;
    bool m_latePending = false;
    bool m_kickPending = false;
    bool m_handshakePending = false;
    bool m_stepping = false;
    bool m_dying = false;
    bool m_heard = false;
};

} // namespace platform::xmpp
