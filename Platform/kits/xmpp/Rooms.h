#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"
#include "Platform/kits/xmpp/Wire.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace platform::xmpp {

// The rooms under the kit's groups and chatrooms: entering and leaving them, who is present, and what
// their owners change (configuration, affiliations).
class Rooms final {
public:
    using Entered = std::function<void(std::optional<MessagingError>)>;

    Rooms(Session& session, const Parts& parts);

    QString roomJid(const QString& room) const;
    // Sends our presence to the room; `entered` hears when the room has us, or why not.
    void enter(const QString& room, Entered entered);
    // Our presence out of the room.
    void sendLeave(const QString& room);
    // Enters every group and chatroom the user is in again (each new session).
    void rejoin();
    bool isJoined(const QString& room) const { return m_joined.contains(room); }
    void forgetJoined(const QString& room) { m_joined.remove(room); }
    QStringList occupants(const QString& room) const { return m_occupants.value(room); }

    void configure(const QString& room, const FormFields& fields, MessagingDone done);
    void setAffiliation(const QString& room, const QString& user, const QString& affiliation, const QString& reason,
        MessagingDone done);
    void fetchAffiliation(const QString& room, const QString& affiliation, MessagingResult<QStringList> done);

    // A presence from a room (ours or another occupant's); false for one that is not from a room.
    bool takePresence(xmpp_stanza_t* stanza);
    // The session ended: no presence of ours is in any room.
    void sessionEnded();
    // Every entry still waiting fails: the connection is gone.
    void failEntering();

private:
    Session& m_session;
    const Parts& m_parts;
    QSet<QString> m_joined; // rooms with a presence of ours in this session
    QHash<QString, QStringList> m_occupants;
    QHash<QString, Entered> m_entering;
};

} // namespace platform::xmpp
