/*
 * Enters and leaves open chatrooms and asks the chatroom service about them. Whether the user is
 * inside a room is for Rooms to know, while m_chatrooms holds the records of rooms entered or
 * being entered; join and leave keep the two in step. Refusals made here go out through Session's
 * answer, and server replies are turned into records inside their own handlers. A join ends with
 * fetchInfo, so the record it hands back carries the service's data when that request succeeds.
 */
#include "Platform/kits/xmpp/Chatrooms.h"

#include "Platform/kits/xmpp/Rooms.h"
#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"

namespace platform::xmpp {

Chatrooms::Chatrooms(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
}

void Chatrooms::join(const QString& chatroomId, MessagingResult<MessagingChatroom> done)
{
    // Room names are folded to lower case in each call that takes one, so "Lobby" and "lobby"
    // share one record.
    const QString room = chatroomId.toLower();
    if (!isValidName(room)) {
        m_session.answer<MessagingChatroom>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotFound, QStringLiteral("no such chatroom") });
        return;
    }
    // value() gives a blank record for a room not yet known, so the answer to a repeated join
    // carries at least the id.
    MessagingChatroom record = m_chatrooms.value(room);
    record.chatroomId = room;
    if (m_parts.rooms->isJoined(room)) {
        m_session.answer<MessagingChatroom>(std::move(done), record,
            MessagingError { kMessagingErrorAlreadyInChatroom, QStringLiteral("already in the chatroom") });
        return;
    }
    // The record goes in before the entry starts, so contains() is already true for whatever the
    // room sends meanwhile; a failed entry takes it out again.
    m_chatrooms.insert(room, record);
    auto doneShared = std::make_shared<MessagingResult<MessagingChatroom>>(std::move(done));
    m_parts.rooms->enter(room, [this, room, doneShared](std::optional<MessagingError> e) {
        if (e) {
            m_chatrooms.remove(room);
            (*doneShared)(std::nullopt, e);
            return;
        }
        m_session.store()->ensureConversation(room, MessagingConversationType::ChatRoom);
        // Failing to read the info does not fail the join: the user is inside by then, and the
        // caller gets the record as it was before the request.
        fetchInfo(room,
            [this, room, doneShared](const std::optional<MessagingChatroom>& c, const std::optional<MessagingError>&) {
                if (c)
                    m_chatrooms[room] = *c;
                (*doneShared)(m_chatrooms.value(room), std::nullopt);
            });
    });
}

void Chatrooms::leave(const QString& chatroomId, MessagingDone done)
{
    const QString room = chatroomId.toLower();
    // Only the stanza needs a stream. The local state goes even when offline, and the caller is
    // told of success either way.
    if (m_session.isUp() && m_parts.rooms->isJoined(room))
        m_parts.rooms->sendLeave(room);
    m_parts.rooms->forgetJoined(room);
    m_chatrooms.remove(room);
    m_session.answer(std::move(done), std::nullopt);
}

void Chatrooms::fetchAll(MessagingResult<QList<MessagingChatroom>> done)
{
    if (m_session.refuseWhenDown(done))
        return;
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", m_session.domains().chatrooms);
    add(iq, element(ctx, "query", kDiscoItemsNs));
    m_session.sendIq(iq, [this, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        QList<MessagingChatroom> rooms;
        forEachChild(childOf(reply, "query"), "item", [&](xmpp_stanza_t* item) {
            // An item whose address yields no room name is skipped. The listing fills in only id
            // and name; fetchInfo gets the description and counts.
            const QString room = localPart(attribute(item, "jid"), m_session.domains().chatrooms);
            if (!room.isEmpty())
                rooms << MessagingChatroom { room, attribute(item, "name"), {}, 0, 0 };
        });
        done(rooms, std::nullopt);
    });
}

void Chatrooms::fetchInfo(const QString& chatroomId, MessagingResult<MessagingChatroom> done)
{
    const QString room = chatroomId.toLower();
    if (!m_session.isUp() || !isValidName(room)) {
        m_session.answer<MessagingChatroom>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotFound, QStringLiteral("no such chatroom") });
        return;
    }
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", room + u'@' + m_session.domains().chatrooms);
    add(iq, element(ctx, "query", kDiscoInfoNs));
    // The handler builds a fresh record and leaves m_chatrooms alone; join stores the result
    // itself.
    m_session.sendIq(iq, [room, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        xmpp_stanza_t* q = childOf(reply, "query");
        xmpp_stanza_t* form = childOfNs(q, "x", kDataNs);
        MessagingChatroom c;
        c.chatroomId = room;
        c.subject = attribute(childOf(q, "identity"), "name");
        c.description = formValue(form, "muc#roominfo_description");
        // toInt() gives 0 for text that is not a number, so such a count reads as 0.
        c.occupantsCount = formValue(form, "muc#roominfo_occupants").toInt();
        c.maxOccupantsCount = formValue(form, "muc#roomconfig_maxusers").toInt();
        done(c, std::nullopt);
    });
}

void Chatrooms::fetchOccupants(const QString& chatroomId, MessagingResult<QStringList> done)
{
    const QString room = chatroomId.toLower();
    if (!m_parts.rooms->isJoined(room)) {
        m_session.answer<QStringList>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotFound, QStringLiteral("not in the chatroom") });
        return;
    }
    // The names are those Rooms holds for a joined room, so no request goes out.
    m_session.answer<QStringList>(std::move(done), m_parts.rooms->occupants(room), std::nullopt);
}

} // namespace platform::xmpp
