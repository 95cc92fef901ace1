#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"

namespace platform::xmpp {

// What the server archived while the kit was away: each new session pages through the user's archive
// from the last id the store holds, and what came in meanwhile is handed over as one batch of
// offline messages when the sync ends.
class History final {
public:
    History(Session& session, const Parts& parts);

    // Starts the sync of a new session.
    void syncSinceLastKnown();
    bool isSyncing() const { return m_syncing; }
    // The id of the running archive query: only its results are ours.
    const QString& queryId() const { return m_syncQuery; }
    // A message stored during the sync: it is told with the batch.
    void collect(const MessagingMessage& m) { m_offline << m; }
    // The session ended: a sync under way hands over what it has.
    void cutShort();

private:
    void sync(const QString& afterId);
    void finishSync();
    void announceSynced();

    Session& m_session;
    const Parts& m_parts;
    QString m_syncQuery;
    bool m_syncing = false;
    QList<MessagingMessage> m_offline;
};

} // namespace platform::xmpp
