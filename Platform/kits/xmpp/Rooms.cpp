/*
 * Enters and leaves rooms by presence, and reads from the presences that come back who is in them.
 * enter parks its callback in m_entering; takePresence, the ten-second timer or failEntering takes
 * it out and answers it. m_joined and m_occupants follow the rooms' presences and are emptied when
 * the session ends. Configuration and affiliations take another way, as iq requests whose replies
 * go straight to the caller's callback.
 */
#include "Platform/kits/xmpp/Rooms.h"

#include "Platform/kits/xmpp/Chatrooms.h"
#include "Platform/kits/xmpp/Groups.h"
#include "Platform/kits/xmpp/Outbox.h"
#include "Platform/kits/xmpp/Session.h"

#include <QTimer>

namespace platform::xmpp {

Rooms::Rooms(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
}

// The domain depends on whether the chatroom list knows the room: any other name gets the
// conference domain. A chatroom therefore has to be in that list before enter or sendLeave builds
// its address.
QString Rooms::roomJid(const QString& room) const
{
    const Domains& domains = m_session.domains();
    return room + u'@' + (m_parts.chatrooms->contains(room) ? domains.chatrooms : domains.conference);
}

void Rooms::enter(const QString& room, Entered entered)
{
    // Answered through later, so the caller never hears back while still inside enter.
    if (!m_session.isUp()) {
        m_session.later([entered = std::move(entered)] { entered(Session::notConnected()); });
        return;
    }
    // Stored before the presence goes out, so that the room's answer finds it.
    m_entering.insert(room, std::move(entered));
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* p = xmpp_presence_new(ctx);
    // The user name serves as our nick in the room, which lets takePresence recognise us by nick.
    setAttr(p, "to", roomJid(room) + u'/' + m_session.user());
    xmpp_stanza_t* x = add(p, element(ctx, "x", kMucNs));
    // What was said while away comes back as the room's recent history (kept once by id).
    xmpp_stanza_t* h = add(x, element(ctx, "history"));
    xmpp_stanza_set_attribute(h, "maxstanzas", "50");
    m_session.send(p);
    // take removes the callback, so the timer finds an empty one and stays silent if the room has
    // already answered.
    QTimer::singleShot(10000, &m_session, [this, room] {
        if (auto e = m_entering.take(room))
            e(MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("the room did not answer") });
    });
}

// Only sends: m_joined and the occupant list change when the room's own "unavailable" comes back
// through takePresence.
void Rooms::sendLeave(const QString& room)
{
    xmpp_stanza_t* p = xmpp_presence_new(m_session.ctx());
    xmpp_stanza_set_type(p, "unavailable");
    setAttr(p, "to", roomJid(room) + u'/' + m_session.user());
    m_session.send(p);
}

void Rooms::rejoin()
{
    for (const QString& id : m_parts.groups->ids()) {
        enter(id, [this, id](std::optional<MessagingError> e) {
            // Permission denied is read as having been removed from the group while away, so the
            // group is forgotten. Other errors, such as a time-out, keep it for the next rejoin.
            // Once a group has us again, messages that waited can go out.
            if (e && e->code == kMessagingErrorPermissionDenied)
                m_parts.groups->forgetGroup(id, MessagingLeaveReason::BeRemoved);
            else if (!e)
                m_parts.outbox->flushPending();
        });
    }
    for (const QString& id : m_parts.chatrooms->ids())
        enter(id, [](std::optional<MessagingError>) {});
}

void Rooms::configure(const QString& room, const FormFields& fields, MessagingDone done)
{
    if (m_session.refuseWhenDown(done))
        return;
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    setAttr(iq, "to", roomJid(room));
    xmpp_stanza_t* q = add(iq, element(ctx, "query", kMucOwnerNs));
    add(q, submitForm(ctx, QStringLiteral("http://jabber.org/protocol/muc#roomconfig"), fields));
    // The reply is null when the request timed out or the connection went; iqError gets that null
    // too.
    m_session.sendIq(iq, [done = std::move(done)](xmpp_stanza_t* reply) {
        if (done)
            done(iqError(reply));
    });
}

void Rooms::setAffiliation(
    const QString& room, const QString& user, const QString& affiliation, const QString& reason, MessagingDone done)
{
    if (m_session.refuseWhenDown(done))
        return;
    // One item per request: Prosody applies only the first item of a list and still answers result.
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    setAttr(iq, "to", roomJid(room));
    xmpp_stanza_t* q = add(iq, element(ctx, "query", kMucAdminNs));
    xmpp_stanza_t* item = add(q, element(ctx, "item"));
    setAttr(item, "affiliation", affiliation);
    // The user is named by account address rather than by nick, so the change does not depend on
    // his being in the room.
    setAttr(item, "jid", m_session.bareJid(user));
    if (!reason.isEmpty())
        addText(item, "reason", reason);
    m_session.sendIq(iq, [done = std::move(done)](xmpp_stanza_t* reply) {
        if (done)
            done(iqError(reply));
    });
}

void Rooms::fetchAffiliation(const QString& room, const QString& affiliation, MessagingResult<QStringList> done)
{
    if (m_session.refuseWhenDown(done))
        return;
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", roomJid(room));
    xmpp_stanza_t* q = add(iq, element(ctx, "query", kMucAdminNs));
    xmpp_stanza_t* item = add(q, element(ctx, "item"));
    setAttr(item, "affiliation", affiliation);
    m_session.sendIq(iq, [this, done = std::move(done)](xmpp_stanza_t* reply) {
        // The caller gets either an error or a list; an empty list is a valid answer.
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        QStringList users;
        forEachChild(childOf(reply, "query"), "item", [&](xmpp_stanza_t* i) {
            // Items for which localPart finds no name under our domain are left out.
            const QString u = localPart(attribute(i, "jid"), m_session.server().domain);
            if (!u.isEmpty())
                users << u;
        });
        done(users, std::nullopt);
    });
}

bool Rooms::takePresence(xmpp_stanza_t* stanza)
{
    const QString from = attribute(stanza, "from");
    const QString type = attribute(stanza, "type");
    // The sender's domain tells the two kinds apart, and at most one of group and chatroom is
    // filled. When neither is, the presence belongs to no room and false leaves it to the caller.
    const QString group = localPart(from, m_session.domains().conference);
    const QString chatroom = group.isEmpty() ? localPart(from, m_session.domains().chatrooms) : QString();
    const QString room = group.isEmpty() ? chatroom : group;
    if (room.isEmpty())
        return false;
    // The nick follows the slash: "room@domain/Anna" gives "anna".
    const QString nick = from.section(u'/', 1).toLower();
    xmpp_stanza_t* x = childOfNs(stanza, "x", kMucUserNs);
    QSet<QString> codes;
    forEachChild(x, "status", [&](xmpp_stanza_t* s) { codes << attribute(s, "code"); });
    // Status 110 is the protocol's mark for our own presence; the nick comparison also recognises
    // it without the code.
    const bool self = codes.contains(QStringLiteral("110")) || nick == m_session.user();
    // Handled before the occupant list is touched, so a refused entry adds nobody to it.
    if (type == u"error") {
        if (auto entered = m_entering.take(room))
            entered(iqError(stanza));
        return true;
    }
    // Fetched before the chatroom may be removed below, so the delegate still gets its record.
    MessagingChatroom chatroomRecord = m_parts.chatrooms->record(room);
    chatroomRecord.chatroomId = room;
    // The room's own lists hide who is present: the presences it sends are the list.
    QStringList& present = m_occupants[room];
    if (type == u"unavailable")
        present.removeAll(nick);
    else if (isValidName(nick) && !present.contains(nick))
        present << nick;
    if (type == u"unavailable") {
        // Somebody else left: chatrooms tell the delegate, groups only update the list.
        if (!self) {
            if (!chatroom.isEmpty())
                m_session.notify([&](ChatManagerDelegate& d) { d.chatroomOccupantDidLeave(chatroomRecord, nick); });
            return true;
        }
        m_joined.remove(room);
        const bool destroyed = x && childOf(x, "destroy");
        // 301 is a ban, 307 a kick and 321 a removal through a changed affiliation. Codes 110 and
        // 307 together give BeRemoved; 110 alone, as after sendLeave, ends here with the room
        // merely no longer joined. A destroyed room is reported as Destroyed even if one of these
        // codes is present.
        const bool removed = codes.contains(QStringLiteral("301")) || codes.contains(QStringLiteral("307"))
            || codes.contains(QStringLiteral("321"));
        if (!destroyed && !removed)
            return true;
        const MessagingLeaveReason reason
            = destroyed ? MessagingLeaveReason::Destroyed : MessagingLeaveReason::BeRemoved;
        if (!chatroom.isEmpty()) {
            m_parts.chatrooms->remove(room);
            m_session.notify([&](ChatManagerDelegate& d) { d.beKickedOutFromChatroom(chatroomRecord, reason); });
        } else {
            m_parts.groups->forgetGroup(room, reason);
        }
        return true;
    }
    // Our own presence is what completes an entry.
    if (self) {
        m_joined.insert(room);
        if (auto entered = m_entering.take(room))
            entered(std::nullopt);
        return true;
    }
    // A room lists those already present before it sends our own presence, so occupants seen until
    // then are recorded without being announced as newcomers.
    if (!chatroom.isEmpty() && m_joined.contains(room))
        m_session.notify([&](ChatManagerDelegate& d) { d.chatroomOccupantDidJoin(chatroomRecord, nick); });
    return true;
}

// Callbacks in m_entering are left alone here; failEntering answers those.
void Rooms::sessionEnded()
{
    m_joined.clear();
    m_occupants.clear();
}

void Rooms::failEntering()
{
    for (auto it = m_entering.begin(); it != m_entering.end(); ++it)
        if (it.value())
            it.value()(MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("connection lost") });
    m_entering.clear();
}

} // namespace platform::xmpp
