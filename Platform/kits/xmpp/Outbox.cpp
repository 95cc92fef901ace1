#include "Platform/kits/xmpp/Outbox.h"

#include "Platform/kits/xmpp/Attachments.h"
#include "Platform/kits/xmpp/Rooms.h"
#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"

#include <QDateTime>

namespace platform::xmpp {

Outbox::Outbox(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
    m_sendBoundTimer.setSingleShot(true);
    QObject::connect(&m_sendBoundTimer, &QTimer::timeout, &m_session, [this] { checkSendBounds(); });
}

std::optional<MessagingMessage> Outbox::storedMessage(const QString& messageId) const
{
    return m_session.store() ? m_session.store()->message(messageId) : std::nullopt;
}

void Outbox::armLeftUnsent()
{
    // Left unsent by an earlier run: the bound counts from now.
    for (const MessagingMessage& m : m_session.store()->pendingOutgoing())
        armSendBound(m.messageId);
}

void Outbox::clear()
{
    m_sendDeadlines.clear();
    m_failedByBound.clear();
    m_sendBoundTimer.stop();
}

MessagingMessage Outbox::sendMessage(MessagingMessage m)
{
    m.messageId = newStanzaId();
    m.conversationChatter = keptName(m.conversationChatter);
    m.from = m_session.user();
    m.to = m.conversationChatter;
    // Strictly increasing, so that paging by time never skips a message sent in the same millisecond.
    m_lastTimestamp = std::max(nowMs(), m_lastTimestamp + 1);
    m.timestamp = m_lastTimestamp;
    m.isOutgoing = true;
    m.isRead = true;
    m.isReadAcked = false;
    m.deliveryState = MessageDeliveryState::Delivering;
    if (m.messageType != MessagingConversationType::Chat)
        m.groupSenderName = m_session.user();
    if (!m_session.store() || !isValidName(m.conversationChatter) || m.bodies.isEmpty()) {
        m.deliveryState = MessageDeliveryState::Failure;
        const MessagingError e { m_session.store() ? kMessagingErrorNotFound : kMessagingErrorNotLoggedIn,
            QStringLiteral("cannot send") };
        m_session.later([this, m, e] {
            m_session.notify(
                [&](ChatManagerDelegate& d) { d.didFailToSendMessage(m.messageId, m.conversationChatter, e); });
        });
        return m;
    }
    m_session.store()->insert(m);
    const QString id = m.messageId;
    armSendBound(id);
    m_session.later([this, id] {
        // Told only if nothing newer has happened to it meanwhile: a later state was told already.
        const std::optional<MessagingMessage> now = storedMessage(id);
        if (now && now->deliveryState == MessageDeliveryState::Delivering)
            m_session.notify([&](ChatManagerDelegate& d) { d.didUpdateDeliveryState(*now); });
    });
    m_parts.attachments->uploadThenSend(m);
    return m;
}

void Outbox::resendMessage(const QString& messageId)
{
    std::optional<MessagingMessage> m = storedMessage(messageId);
    if (!m || !m->isOutgoing
        || (m->deliveryState != MessageDeliveryState::Failure && m->deliveryState != MessageDeliveryState::Pending))
        return;
    m_failedByBound.remove(messageId);
    setDeliveryState(messageId, MessageDeliveryState::Delivering);
    m->deliveryState = MessageDeliveryState::Delivering;
    armSendBound(messageId);
    m_parts.attachments->uploadThenSend(*m);
}

void Outbox::transmit(const MessagingMessage& m)
{
    if (!m_session.isUp())
        return; // goes with the pending messages of the next session
    m_session.send(messageStanza(m_session.ctx(), m, m_session.domains()));
    if (!m_sendDeadlines.contains(m.messageId) && !m_failedByBound.contains(m.messageId))
        return;
    m_unprobed << m.messageId;
    if (!m_probeQueued) {
        // One probe for all that go in one pass of the event loop.
        m_probeQueued = true;
        m_session.later([this] {
            m_probeQueued = false;
            probeSent();
        });
    }
}

void Outbox::armSendBound(const QString& messageId)
{
    m_sendDeadlines.insert(messageId, nowMs() + m_session.server().sendTimeoutMs);
    if (!m_sendBoundTimer.isActive())
        m_sendBoundTimer.start(m_session.server().sendTimeoutMs);
}

void Outbox::checkSendBounds()
{
    const qint64 now = nowMs();
    QStringList due;
    qint64 next = std::numeric_limits<qint64>::max();
    for (auto it = m_sendDeadlines.cbegin(); it != m_sendDeadlines.cend(); ++it) {
        if (it.value() <= now)
            due << it.key();
        else
            next = std::min(next, it.value());
    }
    for (const QString& id : std::as_const(due)) {
        m_failedByBound.insert(id);
        fail(id,
            MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("the server did not take it in time") });
    }
    if (next != std::numeric_limits<qint64>::max())
        m_sendBoundTimer.start(int(std::clamp<qint64>(next - now, 0, m_session.server().sendTimeoutMs)));
}

void Outbox::probeSent()
{
    if (!m_session.isUp() || m_unprobed.isEmpty())
        return;
    const QStringList ids = std::exchange(m_unprobed, {});
    // The server reads a stream in order: its answer to this comes after it has taken every message
    // sent before.
    xmpp_stanza_t* iq = xmpp_iq_new(m_session.ctx(), "get", nullptr);
    setAttr(iq, "to", m_session.server().domain);
    add(iq, element(m_session.ctx(), "ping", "urn:xmpp:ping"));
    m_session.sendIq(
        iq,
        [this, ids](xmpp_stanza_t* reply) {
            if (reply)
                takenByServer(ids);
        },
        m_session.server().sendTimeoutMs);
}

void Outbox::takenByServer(const QStringList& messageIds)
{
    for (const QString& id : messageIds) {
        m_sendDeadlines.remove(id);
        // Failed too early: the server had it after all, so it is on its way again.
        if (m_failedByBound.remove(id)) {
            const auto m = m_session.store() ? m_session.store()->outgoingMessage(id) : std::nullopt;
            if (m && m->deliveryState == MessageDeliveryState::Failure)
                setDeliveryState(id, MessageDeliveryState::Delivering);
        }
    }
}

void Outbox::setDeliveryState(const QString& messageId, MessageDeliveryState state)
{
    if (state == MessageDeliveryState::Delivered) {
        m_sendDeadlines.remove(messageId);
        m_failedByBound.remove(messageId);
    }
    if (!m_session.store() || !m_session.store()->setDeliveryState(messageId, state))
        return;
    if (const auto m = m_session.store()->message(messageId))
        m_session.notify([&](ChatManagerDelegate& d) { d.didUpdateDeliveryState(*m); });
}

void Outbox::fail(const QString& messageId, const MessagingError& error)
{
    m_parts.attachments->forget(messageId);
    m_sendDeadlines.remove(messageId);
    const auto m = m_session.store() ? m_session.store()->outgoingMessage(messageId) : std::nullopt;
    if (!m)
        return;
    setDeliveryState(messageId, MessageDeliveryState::Failure);
    m_session.notify([&](ChatManagerDelegate& d) { d.didFailToSendMessage(messageId, m->conversationChatter, error); });
}

void Outbox::flushPending()
{
    if (!m_session.store())
        return;
    for (const MessagingMessage& m : m_session.store()->pendingOutgoing()) {
        if (m.messageType != MessagingConversationType::Chat && !m_parts.rooms->isJoined(m.conversationChatter))
            continue; // goes when the room is entered again
        if (m_parts.attachments->isUploading(m.messageId))
            continue; // goes when its upload ends
        // Even one the server archived goes again: the peer's receipt may have been lost with a
        // connection, and the peer keeps a message once whatever it is sent. One whose upload was
        // lost uploads again first.
        m_parts.attachments->uploadThenSend(m);
    }
}

} // namespace platform::xmpp
