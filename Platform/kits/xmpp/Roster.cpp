/*
 * Keeps m_buddies in step with the server's roster and tells the delegates after each change. The
 * answer to fetch replaces the list, while a push alters only the users it names; both go through
 * takeItems. Adding a buddy or granting a request only sends a presence, and the list changes when
 * the server sends items for it.
 */
#include "Platform/kits/xmpp/Roster.h"

#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"

namespace platform::xmpp {

Roster::Roster(Session& session)
    : m_session(session)
{
}

void Roster::fetch()
{
    xmpp_stanza_t* roster = xmpp_iq_new(m_session.ctx(), "get", nullptr);
    add(roster, element(m_session.ctx(), "query", "jabber:iq:roster"));
    m_session.sendIq(roster, [this](xmpp_stanza_t* reply) {
        // An error or a null reply leaves the present list as it is.
        if (reply && attribute(reply, "type") == u"result")
            takeItems(childOf(reply, "query"), true);
    });
}

void Roster::takeItems(xmpp_stanza_t* query, bool replace)
{
    if (replace)
        m_buddies.clear();
    forEachChild(query, "item", [&](xmpp_stanza_t* item) {
        const QString user = localPart(attribute(item, "jid"), m_session.server().domain);
        if (user.isEmpty())
            return;
        const QString sub = attribute(item, "subscription");
        // 1 means we follow the user, 2 that the user follows us, and 3 is both, the sum of the
        // two.
        int follow = 0;
        if (sub == u"to")
            follow = 1;
        else if (sub == u"from")
            follow = 2;
        else if (sub == u"both")
            follow = 3;
        // The old entry goes first, so a user is never listed twice: a push of "both" turns {
        // anna, 1 } into { anna, 3 } at the end of the list. For "remove" nothing is appended
        // afterwards.
        m_buddies.erase(std::remove_if(m_buddies.begin(), m_buddies.end(),
                            [&](const MessagingBuddy& b) { return b.username == user; }),
            m_buddies.end());
        if (sub != u"remove")
            m_buddies.append({ user, follow });
    });
    const QList<MessagingBuddy> buddies = m_buddies;
    m_session.notify([&](ChatManagerDelegate& d) { d.didUpdateBuddyList(buddies); });
}

// Grants the request without asking the user: "subscribed" lets the other side see our presence.
void Roster::takeSubscribeRequest(const QString& user)
{
    if (!m_session.hasConnection())
        return;
    xmpp_stanza_t* p = xmpp_presence_new(m_session.ctx());
    xmpp_stanza_set_type(p, "subscribed");
    setAttr(p, "to", m_session.bareJid(user));
    m_session.send(p);
}

void Roster::addBuddy(const QString& username, MessagingDone done)
{
    const QString user = username.toLower();
    const bool up = m_session.isUp();
    if (!up || !isValidName(user) || user == m_session.user()) {
        m_session.answer(std::move(done),
            MessagingError { up ? kMessagingErrorNotFound : kMessagingErrorNotLoggedIn, QStringLiteral("cannot add") });
        return;
    }
    xmpp_stanza_t* p = xmpp_presence_new(m_session.ctx());
    xmpp_stanza_set_type(p, "subscribe");
    setAttr(p, "to", m_session.bareJid(user));
    m_session.send(p);
    // Success means only that the request was handed over, not that the other user agreed.
    m_session.answer(std::move(done), std::nullopt);
}

} // namespace platform::xmpp
