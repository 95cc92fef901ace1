#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"

typedef struct _xmpp_stanza_t xmpp_stanza_t;

namespace platform::xmpp {

// Every `<message/>` the server sends, live or out of the archive: chat and group messages stored
// once and told, receipts, read markers, invitations, applications, a room's new subject, and the
// server's refusal of one of ours.
class Inbox final {
public:
    Inbox(Session& session, const Parts& parts);

    void takeMessage(xmpp_stanza_t* stanza, bool fromArchive = false);

private:
    void storeIncoming(MessagingMessage m);

    Session& m_session;
    const Parts& m_parts;
};

} // namespace platform::xmpp
