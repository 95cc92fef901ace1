#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"

#include <QHash>

namespace platform::xmpp {

// The public chatrooms the user is in: open rooms on their own service, entered for a session, with
// no membership and no history kept.
class Chatrooms final {
public:
    Chatrooms(Session& session, const Parts& parts);

    bool contains(const QString& room) const { return m_chatrooms.contains(room); }
    MessagingChatroom record(const QString& room) const { return m_chatrooms.value(room); }
    QStringList ids() const { return m_chatrooms.keys(); }
    void remove(const QString& room) { m_chatrooms.remove(room); }

    void join(const QString& chatroomId, MessagingResult<MessagingChatroom> done);
    void leave(const QString& chatroomId, MessagingDone done);
    void fetchAll(MessagingResult<QList<MessagingChatroom>> done);
    void fetchInfo(const QString& chatroomId, MessagingResult<MessagingChatroom> done);
    void fetchOccupants(const QString& chatroomId, MessagingResult<QStringList> done);

private:
    Session& m_session;
    const Parts& m_parts;
    QHash<QString, MessagingChatroom> m_chatrooms;
};

} // namespace platform::xmpp
