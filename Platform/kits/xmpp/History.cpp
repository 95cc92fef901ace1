/*
 * Brings the local store up to date with the user's server archive, page by page. sync() asks for
 * one page, and its reply handler asks for the next, starts over, or ends through finishSync().
 * The archived messages don't pass through here: Inbox matches them by queryId(), stores them and
 * gives the new incoming ones to collect().
 */
#include "Platform/kits/xmpp/History.h"

#include "Platform/kits/xmpp/Outbox.h"
#include "Platform/kits/xmpp/Receipts.h"
#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"

namespace platform::xmpp {

namespace {

constexpr int kArchivePage = 100;

} // namespace

History::History(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
}

void History::syncSinceLastKnown()
{
    // What an earlier sync left behind must not enter this batch.
    m_offline.clear();
    sync(m_session.store()->value(QStringLiteral("lastArchiveId")).value_or(QString()));
}

void History::cutShort()
{
    // The flag drops first, so a second call announces nothing.
    if (std::exchange(m_syncing, false)) {
        // A sync cut short still hands over what it stored: those messages never come as new again.
        announceSynced();
    }
}

void History::sync(const QString& afterId)
{
    m_syncing = true;
    // Each page gets its own id, and Inbox drops results that carry another.
    m_syncQuery = newStanzaId();
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    xmpp_stanza_t* query = add(iq, element(ctx, "query", kMamNs));
    setAttr(query, "queryid", m_syncQuery);
    add(query, submitForm(ctx, QString::fromLatin1(kMamNs), {}));
    xmpp_stanza_t* set = add(query, element(ctx, "set", kRsmNs));
    addText(set, "max", QString::number(kArchivePage));
    // A store that never synced takes the newest page only; after that, everything since its last id.
    if (afterId.isEmpty())
        add(set, element(ctx, "before"));
    else
        addText(set, "after", afterId);
    const bool fromStart = afterId.isEmpty();
    m_session.sendIq(
        iq,
        [this, fromStart, afterId](xmpp_stanza_t* reply) {
            // m_syncing stays set here, so cutShort() can still hand over the batch.
            if (!m_session.isUp())
                return;
            if (const auto e = iqError(reply)) {
                // The archive no longer knows the id (expired): start again from its newest page.
                if (!fromStart && e->code == kMessagingErrorNotFound) {
                    // This can't loop: the restart has an empty id, so fromStart is true.
                    sync({});
                    return;
                }
                finishSync();
                return;
            }
            xmpp_stanza_t* fin = childOfNs(reply, "fin", kMamNs);
            const QString last = childText(childOfNs(fin, "set", kRsmNs), "last");
            // Saved after each page, so an interrupted sync resumes there; an empty page keeps the
            // old id.
            if (!last.isEmpty())
                m_session.store()->setValue(QStringLiteral("lastArchiveId"), last);
            // With 250 newer messages and full pages, this asks three times: 100, 100, 50. An
            // unchanged last id ends the sync instead of repeating the page.
            if (!fromStart && attribute(fin, "complete") != u"true" && !last.isEmpty() && last != afterId) {
                sync(last);
                return;
            }
            finishSync();
        },
        30000);
}

void History::finishSync()
{
    m_syncing = false;
    m_parts.receipts->sendOwed();
    announceSynced();
    m_parts.outbox->flushPending();
}

void History::announceSynced()
{
    const QList<MessagingMessage> offline = std::exchange(m_offline, {});
    if (!offline.isEmpty()) {
        m_session.notify([&](ChatManagerDelegate& d) { d.didReceiveOfflineMessages(offline); });
        m_session.notify([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
    }
    // Told even when the batch is empty, since it marks the end of the sync.
    m_session.notify([&](ChatManagerDelegate& d) { d.didFinishedReceiveOfflineMessages(offline); });
}

} // namespace platform::xmpp
