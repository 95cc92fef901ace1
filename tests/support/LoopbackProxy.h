#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace messaging_test {

// A TCP relay on loopback between the kits and the server that can break what passes through it:
// close every connection at once, or freeze them (the sockets stay open, nothing moves any more),
// as a network that went away without a word.
class LoopbackProxy final : public QObject {
public:
    explicit LoopbackProxy(quint16 targetPort, const QHostAddress& listenOn = QHostAddress::LocalHost);
    ~LoopbackProxy() override;
    quint16 port() const { return m_server.serverPort(); }
    // Ends every connection now.
    void closeAll();
    // Stops relaying on every current connection; new ones work.
    void freezeAll();
    int connectionsMade() const { return m_made; }
    // While on, every new connection is closed as soon as it comes: a server out of reach.
    void setRefusing(bool on) { m_refusing = on; }
    // The next connection is closed right after the server's first bytes reached the client:
    // a network lost in the middle of the handshake.
    void cutNextAfterServerSpeaks() { m_cutNext = true; }

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
        bool frozen = false;
        bool cutOnReply = false;
    };
    void accept();
    void relay(Pair* pair, QTcpSocket* from, QTcpSocket* to);

    quint16 m_target;
    QTcpServer m_server;
    QList<Pair*> m_pairs;
    int m_made = 0;
    bool m_refusing = false;
    bool m_cutNext = false;
};

} // namespace messaging_test
