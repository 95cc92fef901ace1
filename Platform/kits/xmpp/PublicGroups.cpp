/*
 * Lets the user browse, look up, join and apply to public groups, and passes on applications that
 * others send. Listing asks the conference service directly, while lookups and joins go through
 * Groups and Rooms, which hold the room protocol. An application is an ordinary message with an
 * extra element: applyJoinPublicGroup() sends it to a room owner, and on the owner's side Inbox
 * hands it to takeApplication(). Results arrive later through the done callbacks, so the handlers
 * can't assume that the session is still up.
 */
#include "Platform/kits/xmpp/PublicGroups.h"

#include "Platform/kits/xmpp/Groups.h"
#include "Platform/kits/xmpp/Rooms.h"
#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"

namespace platform::xmpp {

PublicGroups::PublicGroups(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
}

void PublicGroups::fetchPublicGroups(const QString& cursor, int pageSize, MessagingResult<MessagingGroupPage> done)
{
    if (m_session.refuseWhenDown(done))
        return;
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", m_session.domains().conference);
    add(iq, element(ctx, "query", kDiscoItemsNs));
    // A size of 0 or less becomes 1, so a page is empty only when no groups are left.
    const int size = std::clamp(pageSize, 1, 500);
    // Prosody lists a room service whole (no result set paging): the page is cut here, in a stable
    // order, and the cursor is the last group of the page.
    m_session.sendIq(iq, [this, cursor, size, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        QList<MessagingGroup> all;
        forEachChild(childOf(reply, "query"), "item", [&](xmpp_stanza_t* item) {
            const QString room = localPart(attribute(item, "jid"), m_session.domains().conference);
            // An item without a room name can't be joined or serve as a cursor.
            if (room.isEmpty())
                return;
            MessagingGroup g;
            g.groupId = room;
            g.subject = attribute(item, "name");
            g.isPublic = true;
            all << g;
        });
        std::sort(all.begin(), all.end(),
            [](const MessagingGroup& a, const MessagingGroup& b) { return a.groupId < b.groupId; });
        qsizetype first = 0;
        // Finds the first group after the cursor by binary search, which relies on the sort above.
        // With groups a, b, c, d and size 2, the first page is a, b with cursor b; the next call
        // starts at index 2 and returns c, d. If b is destroyed in between, the next page still
        // starts at c.
        if (!cursor.isEmpty())
            first = std::upper_bound(all.begin(), all.end(), cursor, [](const QString& c, const MessagingGroup& g) {
                return c < g.groupId;
            }) - all.begin();
        MessagingGroupPage page;
        page.list = all.mid(first, size);
        // An empty cursor tells the caller that this was the last page. When the condition holds,
        // the page has at least one group, so last() is valid.
        if (first + size < all.size())
            page.cursor = page.list.last().groupId;
        done(page, std::nullopt);
    });
}

void PublicGroups::searchPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done)
{
    if (!isValidName(groupId)) {
        m_session.answer<MessagingGroup>(
            std::move(done), std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    m_parts.groups->fetchRoomInfo(groupId.toLower(),
        [done = std::move(done)](const std::optional<MessagingGroup>& g, const std::optional<MessagingError>& e) {
            // A group that is not public gets the same error code as a missing one.
            if (g && !g->isPublic) {
                done(std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no such public group") });
                return;
            }
            done(g, e);
        });
}

void PublicGroups::joinPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done)
{
    const QString room = groupId.toLower();
    if (!isValidName(room)) {
        m_session.answer<MessagingGroup>(
            std::move(done), std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    // Shared because both outcomes need the callback: a failed entry answers it here, a successful
    // one passes it on to refreshGroup().
    auto doneShared = std::make_shared<MessagingResult<MessagingGroup>>(std::move(done));
    m_parts.rooms->enter(room, [this, room, doneShared](std::optional<MessagingError> e) {
        if (e) {
            (*doneShared)(std::nullopt, e);
            return;
        }
        // A minimal record goes in first, since refreshGroup() keeps and tells the room's details
        // only for a group that is already the user's.
        MessagingGroup g;
        g.groupId = room;
        g.isPublic = true;
        m_parts.groups->rememberGroup(g);
        m_parts.groups->refreshGroup(room, *doneShared);
    });
}

void PublicGroups::applyJoinPublicGroup(
    const QString& groupId, const QString& groupName, const QString& message, MessagingDone done)
{
    Q_UNUSED(groupName)
    const QString room = groupId.toLower();
    m_parts.rooms->fetchAffiliation(room, QStringLiteral("owner"),
        [this, room, message, done = std::move(done)](
            const std::optional<QStringList>& owners, const std::optional<MessagingError>& e) {
            // An applicant who is no member may not read the owner list: the room's record tells.
            auto deliver = [this, room, message, done](const QString& owner) {
                // The session may have ended during the lookups, so it is checked again before its
                // context is used. Both cases give the caller the same error.
                if (owner.isEmpty() || !m_session.isUp()) {
                    done(MessagingError { kMessagingErrorNotFound, QStringLiteral("the group has no owner to ask") });
                    return;
                }
                xmpp_stanza_t* s = xmpp_message_new(m_session.ctx(), "normal",
                    utf8(m_session.bareJid(owner)).constData(), utf8(newStanzaId()).constData());
                addText(s, "body", message);
                xmpp_stanza_t* a = add(s, element(m_session.ctx(), "apply", kApplyNs));
                setAttr(a, "group", m_parts.rooms->roomJid(room));
                // Asks the server to keep the application for an owner who is away, even if its
                // text is empty.
                add(s, element(m_session.ctx(), "store", "urn:xmpp:hints"));
                m_session.send(s);
                // Success means that the application was handed to the session, not that the owner
                // received or accepted it.
                done(std::nullopt);
            };
            // Just the first owner listed is asked, even when the room has several.
            if (owners && !owners->isEmpty()) {
                deliver(owners->first());
                return;
            }
            Q_UNUSED(e)
            m_parts.groups->fetchRoomInfo(
                room, [deliver](const std::optional<MessagingGroup>& g, const std::optional<MessagingError>&) {
                    // A failed lookup becomes an empty owner, so deliver() reports that there is
                    // no owner and the lookup's own error is dropped.
                    deliver(g ? g->owner : QString());
                });
        });
}

void PublicGroups::takeApplication(xmpp_stanza_t* message, xmpp_stanza_t* apply, const QString& sender)
{
    MessageStore* store = m_session.store();
    const QString id = attribute(message, "id");
    const QString room = localPart(attribute(apply, "group"), m_session.domains().conference);
    // An application to an owner who was away comes both from his offline queue and from the
    // history synced after log-in; the applicant's own copy comes back in his history too.
    const QString seen = QStringLiteral("application/") + id;
    if (!room.isEmpty() && !sender.isEmpty() && sender != m_session.user() && !store->value(seen)) {
        // Without an id nothing is marked: such applications would all share one key, and every
        // one after the first would be lost.
        if (!id.isEmpty())
            store->setValue(seen, QStringLiteral("1"));
        const QString reason = childText(message, "body");
        m_session.notify([&](ChatManagerDelegate& d) { d.didReceiveApplyToJoinGroup(room, sender, reason); });
    }
}

} // namespace platform::xmpp
