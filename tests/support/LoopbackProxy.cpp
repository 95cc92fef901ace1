/*
 * Accepts clients on a port the system picks, opens one upstream connection to the target for
 * each, and copies bytes both ways until a side closes or a test interferes. Each accepted client
 * and its upstream socket form a Pair, which the signal handlers hold by raw pointer. A Pair
 * therefore stays in the list after its sockets have closed, until closeAll or the destructor
 * frees it.
 */
#include "support/LoopbackProxy.h"

#include <QTimer>

#include <utility>

namespace messaging_test {

LoopbackProxy::LoopbackProxy(quint16 targetPort, const QHostAddress& listenOn)
    : m_target(targetPort)
{
    // Port 0 lets the system choose a free port, which port() reads back.
    m_server.listen(listenOn, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackProxy::accept);
}

LoopbackProxy::~LoopbackProxy()
{
    closeAll();
}

void LoopbackProxy::accept()
{
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        // Refused connections count too, so a test can see attempts made while the server is out
        // of reach.
        ++m_made;
        if (m_refusing) {
            client->abort();
            client->deleteLater();
            continue;
        }
        auto* pair = new Pair;
        // Taking the flag and clearing it in one step limits the cut to this one connection.
        pair->cutOnReply = std::exchange(m_cutNext, false);
        pair->client = client;
        pair->upstream = new QTcpSocket(this);
        client->setParent(this);
        for (QTcpSocket* s : { client, pair->upstream.data() })
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_pairs << pair;
        connect(client, &QTcpSocket::readyRead, this, [this, pair] { relay(pair, pair->client, pair->upstream); });
        connect(
            pair->upstream, &QTcpSocket::readyRead, this, [this, pair] { relay(pair, pair->upstream, pair->client); });
        // Either side going ends the other: a closed connection, as the kit sees it.
        connect(client, &QTcpSocket::disconnected, this, [pair] {
            if (pair->upstream && !pair->frozen)
                pair->upstream->disconnectFromHost();
        });
        connect(pair->upstream, &QTcpSocket::disconnected, this, [pair] {
            if (pair->client && !pair->frozen)
                pair->client->disconnectFromHost();
        });
        pair->upstream->connectToHost(QHostAddress::LocalHost, m_target);
    }
}

void LoopbackProxy::relay(Pair* pair, QTcpSocket* from, QTcpSocket* to)
{
    if (pair->frozen || !from || !to)
        return;
    // Data that comes before the server's side is connected waits in the socket's own buffer.
    if (to->state() == QAbstractSocket::ConnectedState || to == pair->client) {
        // Writing to the client needs no connected check, as it was connected when accepted.
        to->write(from->readAll());
        if (to == pair->client && pair->cutOnReply) {
            pair->cutOnReply = false;
            // A polite close, so the bytes already written reach the client before the end does.
            QTimer::singleShot(0, this, [client = pair->client, upstream = pair->upstream] {
                // The timer holds copies of the socket pointers rather than the Pair, because
                // closeAll may free the Pair before it fires.
                if (upstream)
                    upstream->abort();
                if (client)
                    client->disconnectFromHost();
            });
        }
    } else
        QObject::connect(
            to, &QTcpSocket::connected, this, [this, pair, from, to] { relay(pair, from, to); },
            Qt::SingleShotConnection);
}

void LoopbackProxy::closeAll()
{
    for (Pair* p : std::as_const(m_pairs)) {
        for (QTcpSocket* s : { p->client.data(), p->upstream.data() })
            if (s) {
                // Must come before abort, which emits disconnected: the handlers would otherwise
                // run in the middle of the teardown, and later signals would reach a freed Pair.
                s->disconnect(this);
                s->abort();
                s->deleteLater();
            }
        delete p;
    }
    m_pairs.clear();
}

void LoopbackProxy::freezeAll()
{
    // A frozen pair also stops passing on a close, so when one side ends the other notices
    // nothing.
    for (Pair* p : std::as_const(m_pairs))
        p->frozen = true;
}

} // namespace messaging_test
