#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"

#include <QHash>
#include <QSet>
#include <QTimer>

namespace platform::xmpp {

// The user's own messages on their way: stored first, sent (after their upload) while a session is
// up, sent again in the next session until the peer's receipt comes, and shown as failed when the
// server has not taken them in time, which a late answer from the server takes back.
class Outbox final {
public:
    Outbox(Session& session, const Parts& parts);

    MessagingMessage sendMessage(MessagingMessage message);
    void resendMessage(const QString& messageId);
    // Puts the message on the stream, and asks the server to confirm it took it.
    void transmit(const MessagingMessage& message);
    // Sends every stored message still on its way (a new session, a room entered again).
    void flushPending();
    // Bounds the messages an earlier run left unsent (after log-in).
    void armLeftUnsent();
    void setDeliveryState(const QString& messageId, MessageDeliveryState state);
    void fail(const QString& messageId, const MessagingError& error);
    // The session ended: what it sent since its last probe is judged by the bound alone.
    void forgetUnprobed() { m_unprobed.clear(); }
    // Signed off: no bound is kept.
    void clear();

private:
    std::optional<MessagingMessage> storedMessage(const QString& messageId) const;
    // The bound on a send: armed when a message goes (again), cleared when the server has it.
    void armSendBound(const QString& messageId);
    void checkSendBounds();
    void probeSent();
    void takenByServer(const QStringList& messageIds);

    Session& m_session;
    const Parts& m_parts;
    qint64 m_lastTimestamp = 0;
    // Own messages not yet taken by the server, with the time (ms since 1970) they fail at.
    QHash<QString, qint64> m_sendDeadlines;
    QTimer m_sendBoundTimer;
    // Sent in this session since the last probe; the probe's answer proves the server read them.
    QStringList m_unprobed;
    bool m_probeQueued = false;
    // Failed for want of the server's answer in time: a late answer takes the failure back.
    QSet<QString> m_failedByBound;
};

} // namespace platform::xmpp
