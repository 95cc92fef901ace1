/*
 * Sends delivery receipts and read markers for messages that came in, and turns the peer's
 * receipts and markers into states of our own messages. sendReceipt records what has gone out in
 * m_sent, so a repeat in the same session sends nothing, while the message store remembers what is
 * owed across sessions for sendOwed. In the other direction takeReceived and takeDisplayed look
 * the message up in the store before they change anything.
 */
#include "Platform/kits/xmpp/Receipts.h"

#include "Platform/kits/xmpp/Outbox.h"
#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"

namespace platform::xmpp {

Receipts::Receipts(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
}

void Receipts::sendReceipt(const QString& toUser, const QString& messageId)
{
    // Leaves before the key is recorded, so a receipt that could not go now is not taken for sent
    // later.
    if (!m_session.isUp())
        return;
    // Once per session: a receipt lost with a connection goes again in the next one.
    const QString key = toUser + u'/' + messageId;
    if (m_sent.contains(key))
        return;
    m_sent.insert(key);
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* s
        = xmpp_message_new(ctx, "chat", utf8(m_session.bareJid(toUser)).constData(), utf8(newStanzaId()).constData());
    xmpp_stanza_t* r = add(s, element(ctx, "received", "urn:xmpp:receipts"));
    setAttr(r, "id", messageId);
    // Kept for a sender who is away, so his message is marked delivered when he is back.
    add(s, element(ctx, "store", "urn:xmpp:hints"));
    m_session.send(s);
}

void Receipts::sendOwed()
{
    // sendReceipt does the filtering, so calling this twice in one session sends no receipt twice.
    if (MessageStore* store = m_session.store())
        for (const MessagingMessage& m : store->owedReceipts())
            sendReceipt(m.from, m.messageId);
}

void Receipts::sendHasReadResponse(const MessagingMessage& message)
{
    MessageStore* store = m_session.store();
    if (!store || message.isOutgoing || message.messageType != MessagingConversationType::Chat)
        return;
    // Marked in the store before the connection check: a message read offline counts as read here
    // even though this call sends no marker.
    store->markRead(message.conversationChatter, message.messageId);
    if (!m_session.isUp())
        return;
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* s = xmpp_message_new(
        ctx, "chat", utf8(m_session.bareJid(message.from)).constData(), utf8(newStanzaId()).constData());
    xmpp_stanza_t* d = add(s, element(ctx, "displayed", "urn:xmpp:chat-markers:0"));
    setAttr(d, "id", message.messageId);
    add(s, element(ctx, "store", "urn:xmpp:hints"));
    m_session.send(s);
}

void Receipts::takeReceived(xmpp_stanza_t* message, xmpp_stanza_t* received, const QString& sender, bool fromArchive)
{
    MessageStore* store = m_session.store();
    const QString& user = m_session.user();
    const QString ackedId = attribute(received, "id");
    // The id alone is not enough: the message must be found under this sender and be outgoing.
    if (!sender.isEmpty() && sender != user) {
        if (auto mine = store->message(sender, user, ackedId); mine && mine->isOutgoing)
            m_parts.outbox->setDeliveryState(ackedId, MessageDeliveryState::Delivered);
    } else if (fromArchive && sender == user) {
        // Our own receipt, back from our archive: the server has it, and the sender will hear of it.
        const QString peer = localPart(attribute(message, "to"), m_session.server().domain);
        if (!peer.isEmpty())
            store->settleReceipt(peer, peer, ackedId);
    }
}

void Receipts::takeDisplayed(xmpp_stanza_t* displayed, const QString& sender)
{
    MessageStore* store = m_session.store();
    const QString& user = m_session.user();
    if (sender.isEmpty() || sender == user)
        return;
    const QString ackedId = attribute(displayed, "id");
    auto mine = store->message(sender, user, ackedId);
    if (mine && mine->isOutgoing && store->setReadAcked(ackedId)) {
        // A message that was read was also delivered, even if its receipt never came.
        store->setDeliveryState(ackedId, MessageDeliveryState::Delivered);
        m_session.notify([&](ChatManagerDelegate& del) { del.didReceiveHasReadResponse(sender, ackedId); });
    }
}

} // namespace platform::xmpp
