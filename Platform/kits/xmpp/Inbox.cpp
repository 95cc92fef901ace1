#include "Platform/kits/xmpp/Inbox.h"

#include "Platform/kits/xmpp/Groups.h"
#include "Platform/kits/xmpp/History.h"
#include "Platform/kits/xmpp/Outbox.h"
#include "Platform/kits/xmpp/PublicGroups.h"
#include "Platform/kits/xmpp/Receipts.h"
#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"

namespace platform::xmpp {

Inbox::Inbox(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
}

void Inbox::takeMessage(xmpp_stanza_t* stanza, bool fromArchive)
{
    if (!m_session.store())
        return;
    const Domains& domains = m_session.domains();
    // An archive result wraps the original message.
    if (xmpp_stanza_t* result = childOfNs(stanza, "result", kMamNs)) {
        if (attribute(stanza, "from")
                    .section(u'/', 0, 0)
                    .compare(m_session.bareJid(m_session.user()), Qt::CaseInsensitive)
                != 0
            && !attribute(stanza, "from").isEmpty())
            return; // only our own archive speaks for us
        xmpp_stanza_t* forwarded = childOfNs(result, "forwarded", "urn:xmpp:forward:0");
        xmpp_stanza_t* inner = forwarded ? childOf(forwarded, "message") : nullptr;
        if (inner && attribute(result, "queryid") == m_parts.history->queryId()) {
            // The archive's own time stands in for a message that carries none.
            takeMessage(inner, true);
        }
        return;
    }
    const QString type = attribute(stanza, "type");
    const QString id = attribute(stanza, "id");
    const QString from = attribute(stanza, "from");
    const QString sender = localPart(from, domains.domain);
    if (type == u"error") {
        const auto e = iqError(stanza);
        if (!id.isEmpty() && e)
            m_parts.outbox->fail(id, *e);
        return;
    }
    // Receipts and read markers from the peer (live, or out of the archive).
    if (xmpp_stanza_t* r = childOfNs(stanza, "received", "urn:xmpp:receipts")) {
        m_parts.receipts->takeReceived(stanza, r, sender, fromArchive);
        return;
    }
    if (xmpp_stanza_t* d = childOfNs(stanza, "displayed", "urn:xmpp:chat-markers:0")) {
        m_parts.receipts->takeDisplayed(d, sender);
        return;
    }
    // Invitations to a group: direct (from the inviter) or through the room.
    if (xmpp_stanza_t* x = childOfNs(stanza, "x", kConferenceNs)) {
        m_parts.groups->takeInvitation(
            localPart(attribute(x, "jid"), domains.conference), sender, attribute(x, "reason"));
        return;
    }
    if (xmpp_stanza_t* apply = childOfNs(stanza, "apply", kApplyNs)) {
        m_parts.publicGroups->takeApplication(stanza, apply, sender);
        return;
    }
    // The room tells of a changed subject with a message that has only a subject.
    if (type == u"groupchat" && childOf(stanza, "subject") && !childOf(stanza, "body")) {
        m_parts.groups->takeSubject(localPart(from, domains.conference), childText(stanza, "subject"));
        return;
    }
    std::optional<MessagingMessage> m = messageFromStanza(stanza, m_session.user(), domains, nowMs());
    if (!m)
        return;
    if (m->messageType == MessagingConversationType::GroupChat && !m->isOutgoing
        && m_parts.groups->isBlocked(m->conversationChatter))
        return;
    storeIncoming(std::move(*m));
}

void Inbox::storeIncoming(MessagingMessage m)
{
    MessageStore* store = m_session.store();
    if (m.isOutgoing) {
        // Our own message back: the room's echo, or the archive's copy of it.
        if (std::optional<MessagingMessage> mine = store->message(m.conversationChatter, m.from, m.messageId)) {
            if (m.messageType != MessagingConversationType::Chat)
                m_parts.outbox->setDeliveryState(m.messageId, MessageDeliveryState::Delivered);
            return;
        }
        // Sent from another device of this account.
        m.deliveryState = MessageDeliveryState::Delivered;
        m.isRead = true;
        store->insert(m);
        return;
    }
    const bool isCommand = m.bodies.value(0).type == MessageBodyType::Command;
    const bool wantsReceipt = m.messageType == MessagingConversationType::Chat && !isCommand;
    const bool syncing = m_parts.history->isSyncing();
    if (!store->insert(m, wantsReceipt)) {
        // Already here (an offline copy, the archive's, or one sent again): the sender may not have
        // heard the first receipt. During the history sync the owed receipts wait for its end, when
        // our own receipts that came back with it have settled theirs.
        if (wantsReceipt && !syncing && store->owesReceipt(m.conversationChatter, m.from, m.messageId))
            m_parts.receipts->sendReceipt(m.from, m.messageId);
        return;
    }
    if (wantsReceipt)
        m_parts.receipts->sendReceipt(m.from, m.messageId);
    if (syncing) {
        m_parts.history->collect(m);
        return;
    }
    if (isCommand)
        m_session.notify([&](ChatManagerDelegate& d) { d.didReceiveCmdMessage(m); });
    else
        m_session.notify([&](ChatManagerDelegate& d) { d.didReceiveMessage(m); });
    m_session.notify([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

} // namespace platform::xmpp
