#pragma once

#include "Platform/kits/MessagingKit.h"

typedef struct _xmpp_stanza_t xmpp_stanza_t;

namespace platform::xmpp {

class Session;

// The buddy list: the server's roster, kept as the server pushes it, and subscriptions both ways.
class Roster final {
public:
    explicit Roster(Session& session);

    QList<MessagingBuddy> buddies() const { return m_buddies; }
    // Asks the server for the whole roster (each new session).
    void fetch();
    void addBuddy(const QString& username, MessagingDone done);
    // The roster's items, from the server's answer (`replace`) or a push of changed items.
    void takeItems(xmpp_stanza_t* query, bool replace);
    // A user's presence of type subscribe: the buddy list follows back.
    void takeSubscribeRequest(const QString& user);
    void clear() { m_buddies.clear(); }

private:
    Session& m_session;
    QList<MessagingBuddy> m_buddies;
};

} // namespace platform::xmpp
