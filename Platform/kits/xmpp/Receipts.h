#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"

#include <QSet>

typedef struct _xmpp_stanza_t xmpp_stanza_t;

namespace platform::xmpp {

// Delivery receipts and read markers, both ways: ours go once a session for each message received,
// and again in a later session until the server has one back in our archive; the peer's mark our
// messages delivered or read.
class Receipts final {
public:
    Receipts(Session& session, const Parts& parts);

    void sendReceipt(const QString& toUser, const QString& messageId);
    // Receipts owed since an earlier session (lost in a cut, or never sent): each goes once more.
    void sendOwed();
    void sendHasReadResponse(const MessagingMessage& message);
    // A `<received/>` receipt, from the peer or (our own) back from our archive.
    void takeReceived(xmpp_stanza_t* message, xmpp_stanza_t* received, const QString& sender, bool fromArchive);
    // A `<displayed/>` marker: the peer read one of our messages.
    void takeDisplayed(xmpp_stanza_t* displayed, const QString& sender);
    // A new session: every receipt may go again.
    void newSession() { m_sent.clear(); }

private:
    Session& m_session;
    const Parts& m_parts;
    // Receipts sent in this session, as "sender/id".
    QSet<QString> m_sent;
};

} // namespace platform::xmpp
