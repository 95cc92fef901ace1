#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"

typedef struct _xmpp_stanza_t xmpp_stanza_t;

namespace platform::xmpp {

// Groups the room service lists for anyone: paging through them, finding one, joining an open one,
// and asking the owner of a closed one to be let in.
class PublicGroups final {
public:
    PublicGroups(Session& session, const Parts& parts);

    void fetchPublicGroups(const QString& cursor, int pageSize, MessagingResult<MessagingGroupPage> done);
    void searchPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done);
    void joinPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done);
    void applyJoinPublicGroup(
        const QString& groupId, const QString& groupName, const QString& message, MessagingDone done);
    // Someone's application to join a group of the user's: told once, however often it comes.
    void takeApplication(xmpp_stanza_t* message, xmpp_stanza_t* apply, const QString& sender);

private:
    Session& m_session;
    const Parts& m_parts;
};

} // namespace platform::xmpp
