/*
 * Keeps the user's groups and carries out what he asks of them on the server. Records live in
 * m_groups, with m_groupOrder giving their order, and both are saved together as one JSON list in
 * the session's store. An action is first checked against the local record, then sent through
 * Rooms or the session; after a change of members or subject, refreshGroup reads the room back and
 * rememberGroup merges the result. A group must be remembered before it is refreshed, since a
 * refresh updates only known groups. Delegates hear of changes once the record and the store hold
 * them.
 */
#include "Platform/kits/xmpp/Groups.h"

#include "Platform/kits/xmpp/Rooms.h"
#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace platform::xmpp {

namespace {

// Turns a room's settings back into the style number createGroup was given. A public room is 2
// when members-only and 3 when open; a private one is 4 when semi-anonymous, else 1 when members
// may invite and 0 when they may not. The order matters: a private semi-anonymous room that also
// lets members invite reads as 4, not 1.
int styleOf(bool isPublic, bool membersOnly, bool memberInvites, bool anonymous)
{
    if (isPublic)
        return membersOnly ? 2 : 3;
    if (anonymous)
        return 4;
    return memberInvites ? 1 : 0;
}

// Occupants are left out because groupFromJson rebuilds them from owner and members. A key renamed
// here must be renamed there too, or saved groups lose that field.
QJsonObject groupToJson(const MessagingGroup& g)
{
    return QJsonObject { { "id", g.groupId }, { "subject", g.subject }, { "description", g.description },
        { "owner", g.owner }, { "members", QJsonArray::fromStringList(g.members) },
        { "bans", QJsonArray::fromStringList(g.bans) }, { "style", g.style }, { "public", g.isPublic },
        { "push", g.isPushNotificationEnabled }, { "blocked", g.isBlocked } };
}

MessagingGroup groupFromJson(const QJsonObject& o)
{
    MessagingGroup g;
    g.groupId = o.value("id").toString();
    g.subject = o.value("subject").toString();
    g.description = o.value("description").toString();
    g.owner = o.value("owner").toString();
    for (const QJsonValue& v : o.value("members").toArray())
        g.members << v.toString();
    for (const QJsonValue& v : o.value("bans").toArray())
        g.bans << v.toString();
    g.style = o.value("style").toInt();
    g.isPublic = o.value("public").toBool();
    // A saved record without this key counts as having notifications on; without "blocked" it
    // counts as not blocked.
    g.isPushNotificationEnabled = o.value("push").toBool(true);
    g.isBlocked = o.value("blocked").toBool();
    // Occupants are the owner followed by the members. An unknown owner is an empty string, which
    // the next line takes out so that it does not show as a nameless occupant.
    g.occupants = QStringList { g.owner } + g.members;
    g.occupants.removeAll(QString());
    return g;
}

} // namespace

Groups::Groups(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
}

// A group that is not known counts as not blocked.
bool Groups::isBlocked(const QString& groupId) const
{
    const auto g = m_groups.constFind(groupId);
    return g != m_groups.cend() && g->isBlocked;
}

// Empties memory only: the saved list stays in the store, and loadGroups can bring it back.
void Groups::clear()
{
    m_groups.clear();
    m_groupOrder.clear();
}

void Groups::takeInvitation(const QString& room, const QString& inviter, const QString& welcome)
{
    // A repeated invitation to a known group ends here, so the user is not told twice and the room
    // is not entered again.
    if (room.isEmpty() || m_groups.contains(room))
        return;
    MessagingGroup g;
    g.groupId = room;
    // Remembered with nothing but its id before the entry, because refreshGroup stores its result
    // only for a known group. A failed entry takes the group out again.
    rememberGroup(g);
    m_session.notify([&](ChatManagerDelegate& d) { d.didReceiveGroupInvitation(room, inviter, welcome); });
    m_parts.rooms->enter(room, [this, room](std::optional<MessagingError> e) {
        if (e) {
            forgetGroup(room, MessagingLeaveReason::BeRemoved);
            return;
        }
        // The empty callback is allowed here: refreshGroup tests it before calling, and the
        // delegates still hear of the update.
        refreshGroup(room, {});
    });
}

void Groups::takeSubject(const QString& room, const QString& subject)
{
    if (!m_groups.contains(room))
        return;
    MessagingGroup& g = m_groups[room];
    // An empty subject does not wipe the known one, and an unchanged subject causes neither a save
    // nor a notice.
    if (!subject.isEmpty() && g.subject != subject) {
        g.subject = subject;
        saveGroups();
        // Delegates get a copy, so one that changes the groups while being told does not disturb
        // the record being reported.
        const MessagingGroup copy = g;
        m_session.notify([&](ChatManagerDelegate& d) { d.groupDidUpdateInfo(copy, std::nullopt); });
    }
}

void Groups::loadGroups()
{
    m_groups.clear();
    m_groupOrder.clear();
    if (!m_session.store())
        return;
    // A missing or unreadable value parses to an empty array, which leaves the user with no groups
    // rather than an error.
    const QJsonArray list
        = QJsonDocument::fromJson(utf8(m_session.store()->value(QStringLiteral("groups")).value_or(QString()))).array();
    for (const QJsonValue& v : list) {
        MessagingGroup g = groupFromJson(v.toObject());
        // An entry without a valid name is dropped from both the map and the order list, which
        // must hold the same ids.
        if (!isValidName(g.groupId))
            continue;
        m_groups.insert(g.groupId, g);
        m_groupOrder << g.groupId;
    }
}

void Groups::saveGroups()
{
    if (!m_session.store())
        return;
    // The whole list is written anew each time, in m_groupOrder's order, so the array itself
    // preserves the order across a restart.
    QJsonArray list;
    for (const QString& id : std::as_const(m_groupOrder))
        list.append(groupToJson(m_groups.value(id)));
    m_session.store()->setValue(
        QStringLiteral("groups"), QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

// Stores a new group or replaces a known one. Only a new one is appended to the order list, which
// keeps ids there unique, and only then do delegates hear that the list changed.
void Groups::rememberGroup(const MessagingGroup& group)
{
    const bool known = m_groups.contains(group.groupId);
    MessagingGroup g = group;
    if (known) {
        // Blocking and notification settings are kept on this side and are not in the server's
        // replies. Without carrying them over, each refresh would reset a blocked group to the new
        // record's values.
        g.isBlocked = m_groups.value(group.groupId).isBlocked;
        g.isPushNotificationEnabled = m_groups.value(group.groupId).isPushNotificationEnabled;
    }
    m_groups.insert(g.groupId, g);
    if (!known)
        m_groupOrder << g.groupId;
    saveGroups();
    if (!known) {
        const QList<MessagingGroup> list = groupList();
        m_session.notify([&](ChatManagerDelegate& d) { d.didUpdateGroupList(list, std::nullopt); });
    }
}

void Groups::forgetGroup(const QString& groupId, MessagingLeaveReason reason)
{
    // An unknown group is ignored, so forgetting the same one twice notifies only once.
    if (!m_groups.contains(groupId))
        return;
    // The record is taken out and kept, since delegates are told which group was left after it is
    // gone from the list. They hear of the departure first, then get the shortened list.
    const MessagingGroup g = m_groups.take(groupId);
    m_groupOrder.removeAll(groupId);
    m_parts.rooms->forgetJoined(groupId);
    saveGroups();
    m_session.notify([&](ChatManagerDelegate& d) { d.didLeaveGroup(g, reason, std::nullopt); });
    const QList<MessagingGroup> list = groupList();
    m_session.notify([&](ChatManagerDelegate& d) { d.didUpdateGroupList(list, std::nullopt); });
}

QList<MessagingGroup> Groups::groupList()
{
    QList<MessagingGroup> out;
    for (const QString& id : std::as_const(m_groupOrder))
        out << m_groups.value(id);
    return out;
}

// Builds a record from the room's public description alone: members, bans and occupants stay empty
// and m_groups is not touched. The callback is called without a test, so it must not be empty.
void Groups::fetchRoomInfo(const QString& room, MessagingResult<MessagingGroup> done)
{
    if (m_session.refuseWhenDown(done))
        return;
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", m_parts.rooms->roomJid(room));
    add(iq, element(ctx, "query", kDiscoInfoNs));
    m_session.sendIq(iq, [this, room, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        xmpp_stanza_t* q = childOf(reply, "query");
        xmpp_stanza_t* form = childOfNs(q, "x", kDataNs);
        MessagingGroup g;
        g.groupId = room;
        // Who may not read the room's lists learns its owner here (to apply to join, to show who owns it).
        g.owner = localPart(formValue(form, "muc#roominfo_contactjid"), m_session.server().domain);
        g.subject = attribute(childOf(q, "identity"), "name");
        g.description = formValue(form, "muc#roominfo_description");
        g.isPublic = hasFeature(q, "muc_public");
        // A boolean form field may be written as "1" or "true", so both count as yes.
        const QString invites = formValue(form, "{http://prosody.im/protocol/muc}roomconfig_allowmemberinvites");
        // For example, a private room that is not semi-anonymous and answers "1" for member
        // invitations gets style 1; with "0" it gets style 0.
        g.style = styleOf(g.isPublic, hasFeature(q, "muc_membersonly"), invites == u"1" || invites == u"true",
            hasFeature(q, "muc_semianonymous"));
        done(g, std::nullopt);
    });
}

// Reads a room in four requests, one after the other: description, owners, members, bans. Each is
// sent from the handler of the one before, and the paths all end in finish, apart from a failed
// description, which answers directly. The callback may be empty.
void Groups::refreshGroup(const QString& groupId, MessagingResult<MessagingGroup> done)
{
    fetchRoomInfo(groupId,
        [this, groupId, done = std::move(done)](
            const std::optional<MessagingGroup>& info, const std::optional<MessagingError>& e) mutable {
            if (!info) {
                if (done)
                    done(std::nullopt, e);
                return;
            }
            // The record is filled in over several replies, long after this function has returned,
            // so the handlers share ownership of it.
            auto group = std::make_shared<MessagingGroup>(*info);
            auto finish = [this, group, done = std::move(done)](const std::optional<MessagingError>& e) mutable {
                group->occupants = QStringList { group->owner } + group->members;
                group->occupants.removeAll(QString());
                // Only a group still known is stored. Asking about a room the user is not in
                // therefore does not add it to his list, and a group forgotten while the requests
                // were under way does not come back.
                if (!e && m_groups.contains(group->groupId)) {
                    rememberGroup(*group);
                    *group = m_groups.value(group->groupId);
                    // By now the record has been read back from m_groups, so delegates and caller
                    // see the local blocking and notification settings that rememberGroup merged
                    // in.
                    const MessagingGroup copy = *group;
                    m_session.notify([&](ChatManagerDelegate& d) { d.groupDidUpdateInfo(copy, std::nullopt); });
                }
                if (done)
                    done(e ? std::nullopt : std::optional<MessagingGroup>(*group), e);
            };
            m_parts.rooms->fetchAffiliation(groupId, QStringLiteral("owner"),
                [this, group, groupId, finish = std::move(finish)](
                    const std::optional<QStringList>& owners, const std::optional<MessagingError>& e) mutable {
                    if (!owners) {
                        // Who is no member of an open room may not read its lists: the room's record stands.
                        finish(e && e->code == kMessagingErrorPermissionDenied ? std::nullopt : e);
                        return;
                    }
                    // The first listed owner replaces the contact taken from the description. An
                    // empty list gives an empty owner, which refuseForMember treats as unknown.
                    group->owner = owners->value(0);
                    m_parts.rooms->fetchAffiliation(groupId, QStringLiteral("member"),
                        [this, group, groupId, finish = std::move(finish)](
                            const std::optional<QStringList>& members, const std::optional<MessagingError>& e) mutable {
                            // Unlike with the owner list, a refusal here is reported as an error,
                            // and the stored record stays as it was.
                            if (!members) {
                                finish(e);
                                return;
                            }
                            group->members = *members;
                            m_parts.rooms->fetchAffiliation(groupId, QStringLiteral("outcast"),
                                [group, finish = std::move(finish)](const std::optional<QStringList>& bans,
                                    const std::optional<MessagingError>&) mutable {
                                    // Only the owner may read the ban list in some rooms: the rest of the record
                                    // stands.
                                    group->bans = bans.value_or(QStringList());
                                    finish(std::nullopt);
                                });
                        });
                });
        });
}

void Groups::fetchGroupInfo(const QString& groupId, bool includesOccupants, MessagingResult<MessagingGroup> done)
{
    if (!isValidName(groupId)) {
        m_session.answer<MessagingGroup>(
            std::move(done), std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    // Without occupants a single request is enough, and the stored record is left alone. With them
    // the full refresh runs, which also updates a known group.
    if (!includesOccupants) {
        fetchRoomInfo(groupId, std::move(done));
        return;
    }
    refreshGroup(groupId, std::move(done));
}

// Gives the reason to refuse an action, or nothing when it may go ahead. The checks run from
// general to particular: signed in, group known, then owner or an action open to members. It looks
// only at local records, so it costs no request and the server may still refuse.
std::optional<MessagingError> Groups::refuseForMember(const QString& groupId, bool membersMayDo) const
{
    if (!m_session.isSignedIn())
        return MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not signed in") };
    const auto g = m_groups.constFind(groupId);
    if (g == m_groups.cend())
        return MessagingError { kMessagingErrorNotFound, QStringLiteral("not a group of the user") };
    if (g->owner.isEmpty() || g->owner == m_session.user() || membersMayDo)
        return std::nullopt; // an unknown owner is left to the server to judge
    return MessagingError { kMessagingErrorPermissionDenied, QStringLiteral("only the owner may do this") };
}

// Works in a fixed order: enter a fresh room, which creates it with the user as owner, configure
// it, remember the group, then invite. A failure in the first two steps reaches the caller before
// any group is remembered.
void Groups::createGroup(const QString& subject, const QString& description, const QStringList& invitees,
    const QString& welcomeMessage, int style, MessagingResult<MessagingGroup> done)
{
    // Styles run from 0 to 4. With no stream the error is "not logged in"; with one, the style was
    // out of range and the error is "server refused".
    if (!m_session.isUp() || style < 0 || style > 4) {
        m_session.answer<MessagingGroup>(std::move(done), std::nullopt,
            MessagingError { m_session.isUp() ? kMessagingErrorServerRefused : kMessagingErrorNotLoggedIn,
                QStringLiteral("cannot create") });
        return;
    }
    // The name is "g", the clock in milliseconds and a number from 1000 to 9998, as bounded()
    // leaves out its upper end. The random part sets apart rooms made in the same millisecond.
    const QString room = QStringLiteral("g") + QString::number(QDateTime::currentMSecsSinceEpoch())
        + QString::number(QRandomGenerator::global()->bounded(1000, 9999));
    auto doneShared = std::make_shared<MessagingResult<MessagingGroup>>(std::move(done));
    m_parts.rooms->enter(room, [=, this](std::optional<MessagingError> e) {
        if (e) {
            (*doneShared)(std::nullopt, e);
            return;
        }
        const bool isPublic = style == 2 || style == 3;
        // The reverse of styleOf, and the two must change together. Style 2 sends public 1 and
        // members-only 1, and is read back as 2; style 3 sends members-only 0 and is read back as
        // 3. Style 4 hides addresses from all but moderators, which is what the semi-anonymous
        // feature reports.
        const QList<std::pair<QString, QString>> fields {
            { QStringLiteral("muc#roomconfig_roomname"), subject },
            { QStringLiteral("muc#roomconfig_roomdesc"), description },
            { QStringLiteral("muc#roomconfig_persistentroom"), QStringLiteral("1") },
            { QStringLiteral("muc#roomconfig_publicroom"), isPublic ? QStringLiteral("1") : QStringLiteral("0") },
            { QStringLiteral("muc#roomconfig_membersonly"), style == 3 ? QStringLiteral("0") : QStringLiteral("1") },
            { QStringLiteral("{http://prosody.im/protocol/muc}roomconfig_allowmemberinvites"),
                style == 1 ? QStringLiteral("1") : QStringLiteral("0") },
            { QStringLiteral("muc#roomconfig_whois"),
                style == 4 ? QStringLiteral("moderators") : QStringLiteral("anyone") },
            { QStringLiteral("muc#roomconfig_changesubject"), QStringLiteral("0") },
            { QStringLiteral("muc#roomconfig_enablearchiving"), QStringLiteral("1") },
        };
        // A newly made room can stay locked to others until its owner submits the configuration,
        // so nobody is invited before this answer.
        m_parts.rooms->configure(room, fields, [=, this](const std::optional<MessagingError>& e) {
            if (e) {
                (*doneShared)(std::nullopt, e);
                return;
            }
            MessagingGroup g;
            g.groupId = room;
            g.subject = subject;
            g.description = description;
            g.owner = m_session.user();
            g.style = style;
            g.isPublic = isPublic;
            // Must come before both calls below: addOccupants reads owner and style from the
            // stored record and refuses an unknown group, and refreshGroup would not store its
            // result.
            rememberGroup(g);
            if (invitees.isEmpty()) {
                refreshGroup(room, *doneShared);
                return;
            }
            addOccupants(invitees, room, welcomeMessage, *doneShared);
        });
    });
}

// Invites several users at once and answers once, after the last has been dealt with. The owner
// makes each a member directly; anyone else asks the room to invite. Either way a direct
// invitation follows once membership is confirmed.
void Groups::addOccupants(const QStringList& usernames, const QString& groupId, const QString& welcomeMessage,
    MessagingResult<MessagingGroup> done)
{
    // Style 1 is the one that lets members invite. An unknown group gives a blank record here, and
    // refuseForMember then turns it away.
    const bool memberInvites = m_groups.value(groupId).style == 1;
    if (auto refusal = refuseForMember(groupId, memberInvites)) {
        m_session.answer<MessagingGroup>(std::move(done), std::nullopt, refusal);
        return;
    }
    QStringList users;
    // Invalid names and the user's own are dropped without an error, so the count below is taken
    // from the filtered list.
    for (const QString& u : usernames)
        if (isValidName(u.toLower()) && u.toLower() != m_session.user())
            users << u.toLower();
    const bool owner = m_groups.value(groupId).owner == m_session.user();
    // Set to the full count before the loop, because the branch without a stream calls invite at
    // once. With three users it goes 3, 2, 1, 0, and only the last call finishes.
    auto remaining = std::make_shared<int>(int(users.size()));
    auto firstError = std::make_shared<std::optional<MessagingError>>();
    // One failure is enough to report an error, the first that came, even where other users were
    // added; the group is then not read back. This must run only once, since it moves the callback
    // away.
    auto finish = [this, groupId, remaining, firstError, done = std::move(done)]() mutable {
        if (*firstError) {
            done(std::nullopt, *firstError);
            return;
        }
        refreshGroup(groupId, std::move(done));
    };
    auto finishShared = std::make_shared<decltype(finish)>(std::move(finish));
    // With nobody to invite the countdown would never run, so the finish is called directly.
    if (users.isEmpty()) {
        (*finishShared)();
        return;
    }
    for (const QString& user : users) {
        // Called once for each user with the outcome of the membership step. The invitation waits
        // for a success because a members-only room would turn away an invitee who is not yet a
        // member.
        auto invite = [this, user, groupId, welcomeMessage, remaining, firstError, finishShared](
                          const std::optional<MessagingError>& e) {
            if (e && !*firstError)
                *firstError = e;
            if (!e && m_session.isUp()) {
                // The invitee learns of the group even while away: a direct invitation is stored for him.
                xmpp_stanza_t* s = xmpp_message_new(m_session.ctx(), nullptr, utf8(m_session.bareJid(user)).constData(),
                    utf8(newStanzaId()).constData());
                xmpp_stanza_t* x = add(s, element(m_session.ctx(), "x", kConferenceNs));
                setAttr(x, "jid", m_parts.rooms->roomJid(groupId));
                if (!welcomeMessage.isEmpty())
                    setAttr(x, "reason", welcomeMessage);
                // The hint asks the server to keep the message for an absent user; having no body,
                // it might otherwise not be stored.
                add(s, element(m_session.ctx(), "store", "urn:xmpp:hints"));
                m_session.send(s);
            }
            if (--*remaining == 0)
                (*finishShared)();
        };
        if (owner) {
            m_parts.rooms->setAffiliation(groupId, user, QStringLiteral("member"), welcomeMessage, invite);
        } else if (m_session.isUp()) {
            // A member invites through the room, which grants membership only where the owner allowed it.
            xmpp_stanza_t* s = xmpp_message_new(m_session.ctx(), nullptr,
                utf8(m_parts.rooms->roomJid(groupId)).constData(), utf8(newStanzaId()).constData());
            // This goes to the room's address, not the user's, and the room passes the invitation
            // on in its own name.
            xmpp_stanza_t* x = add(s, element(m_session.ctx(), "x", kMucUserNs));
            xmpp_stanza_t* inv = add(x, element(m_session.ctx(), "invite"));
            setAttr(inv, "to", m_session.bareJid(user));
            m_session.send(s);
            // The room handles stanzas in order: the member list asked next shows whether it agreed.
            m_parts.rooms->fetchAffiliation(groupId, QStringLiteral("member"),
                [invite, user](const std::optional<QStringList>& members, const std::optional<MessagingError>& e) {
                    // A user who was already a member also counts as a success here and gets the
                    // direct invitation.
                    if (members && members->contains(user))
                        invite(std::nullopt);
                    else
                        invite(e ? e
                                 : MessagingError { kMessagingErrorPermissionDenied,
                                     QStringLiteral("the room refused the invitation") });
                });
        } else {
            invite(Session::notConnected());
        }
    }
}

void Groups::removeOccupants(const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    // Affiliation "none" takes membership away without banning, so the user can be added again
    // later.
    setAffiliations(usernames, groupId, QStringLiteral("none"), std::move(done));
}

void Groups::blockOccupants(const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    // "outcast" is the room's ban: it ends membership and keeps the user from entering again.
    setAffiliations(usernames, groupId, QStringLiteral("outcast"), std::move(done));
}

void Groups::unblockOccupants(
    const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    // The same "none" lifts a ban, but does not give membership back; that takes addOccupants.
    setAffiliations(usernames, groupId, QStringLiteral("none"), std::move(done));
}

// The owner's change of several occupants: the group is read back once all have answered, or the first
// error is reported.
void Groups::setAffiliations(const QStringList& usernames, const QString& groupId, const QString& affiliation,
    MessagingResult<MessagingGroup> done)
{
    if (auto refusal = refuseForMember(groupId, false)) {
        m_session.answer<MessagingGroup>(std::move(done), std::nullopt, refusal);
        return;
    }
    // The countdown, the first error and the callback are shared by the handlers of all users, as
    // in addOccupants.
    auto remaining = std::make_shared<int>(int(usernames.size()));
    auto firstError = std::make_shared<std::optional<MessagingError>>();
    auto doneShared = std::make_shared<MessagingResult<MessagingGroup>>(std::move(done));
    // An empty list would leave the countdown untouched and the caller without an answer, so the
    // group is read back at once.
    if (usernames.isEmpty()) {
        refreshGroup(groupId, *doneShared);
        return;
    }
    for (const QString& u : usernames)
        m_parts.rooms->setAffiliation(
            groupId, u.toLower(), affiliation, {}, [=, this](const std::optional<MessagingError>& e) {
                if (e && !*firstError)
                    *firstError = e;
                if (--*remaining == 0) {
                    if (*firstError)
                        (*doneShared)(std::nullopt, *firstError);
                    else
                        refreshGroup(groupId, *doneShared);
                }
            });
}

void Groups::fetchGroupBans(const QString& groupId, MessagingResult<QStringList> done)
{
    if (auto refusal = refuseForMember(groupId, false)) {
        m_session.answer<QStringList>(std::move(done), std::nullopt, refusal);
        return;
    }
    m_parts.rooms->fetchAffiliation(groupId, QStringLiteral("outcast"),
        [this, groupId, done = std::move(done)](
            const std::optional<QStringList>& bans, const std::optional<MessagingError>& e) {
            // The group may have been forgotten while the request was under way, and operator[]
            // would then create a blank record for it.
            if (bans && m_groups.contains(groupId)) {
                m_groups[groupId].bans = *bans;
                saveGroups();
            }
            done(bans, e);
        });
}

void Groups::destroyGroup(const QString& groupId, MessagingDone done)
{
    if (auto refusal = refuseForMember(groupId, false)) {
        m_session.answer(std::move(done), refusal);
        return;
    }
    // Signed in is not connected: between two attempts to come back there is no stream to ask on.
    if (m_session.refuseWhenDown(done))
        return;
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    setAttr(iq, "to", m_parts.rooms->roomJid(groupId));
    xmpp_stanza_t* q = add(iq, element(ctx, "query", kMucOwnerNs));
    add(q, element(ctx, "destroy"));
    // The group is forgotten only when the server has agreed; after an error it stays in the list
    // and can be destroyed later.
    m_session.sendIq(iq, [this, groupId, done = std::move(done)](xmpp_stanza_t* reply) {
        const auto e = iqError(reply);
        if (!e)
            forgetGroup(groupId, MessagingLeaveReason::Destroyed);
        if (done)
            done(e);
    });
}

void Groups::leaveGroup(const QString& groupId, MessagingDone done)
{
    // Passing true opens this to members, so only the sign-in and the group's being known are
    // checked.
    if (auto refusal = refuseForMember(groupId, true)) {
        m_session.answer(std::move(done), refusal);
        return;
    }
    if (m_groups.value(groupId).owner == m_session.user()) {
        // The owner cannot walk out of his own group: he dissolves it.
        m_session.answer(std::move(done),
            MessagingError { kMessagingErrorPermissionDenied, QStringLiteral("the owner destroys the group") });
        return;
    }
    // Leaving gives up membership too, so the room no longer counts the user in.
    m_parts.rooms->setAffiliation(groupId, m_session.user(), QStringLiteral("none"), {},
        [this, groupId, done = std::move(done)](const std::optional<MessagingError>& e) {
            // A denied permission does not stop the departure: the user still leaves the room and
            // the group goes from the list. Other errors keep the group and are reported.
            if (e && e->code != kMessagingErrorPermissionDenied) {
                if (done)
                    done(e);
                return;
            }
            if (m_session.isUp()) {
                // Unavailable presence sent to the user's own occupant address, the room followed
                // by his nickname, is how a room is left. The nickname here is the user name.
                xmpp_stanza_t* p = xmpp_presence_new(m_session.ctx());
                xmpp_stanza_set_type(p, "unavailable");
                setAttr(p, "to", m_parts.rooms->roomJid(groupId) + u'/' + m_session.user());
                m_session.send(p);
            }
            forgetGroup(groupId, MessagingLeaveReason::UserLeave);
            if (done)
                done(std::nullopt);
        });
}

void Groups::blockGroup(const QString& groupId, MessagingDone done)
{
    if (!m_groups.contains(groupId)) {
        m_session.answer(std::move(done), MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    // Blocking is a local mark, saved but not sent to the server; rememberGroup carries it through
    // later refreshes.
    m_groups[groupId].isBlocked = true;
    saveGroups();
    m_session.answer(std::move(done), std::nullopt);
}

void Groups::unblockGroup(const QString& groupId, MessagingDone done)
{
    if (!m_groups.contains(groupId)) {
        m_session.answer(std::move(done), MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    m_groups[groupId].isBlocked = false;
    saveGroups();
    m_session.answer(std::move(done), std::nullopt);
}

void Groups::ignoreGroupPushNotification(const QString& groupId, bool ignore, MessagingDone done)
{
    if (!m_groups.contains(groupId)) {
        m_session.answer(std::move(done), MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    m_groups[groupId].isPushNotificationEnabled = !ignore;
    saveGroups();
    // Delegates get the full list of ignored groups in list order, not just the one changed here.
    QStringList ignored;
    for (const QString& id : std::as_const(m_groupOrder))
        if (!m_groups.value(id).isPushNotificationEnabled)
            ignored << id;
    // The list is captured by value, so the delayed notice reports the state at this call even if
    // settings change before it runs.
    m_session.later([this, ignored] {
        m_session.notify([&](ChatManagerDelegate& d) { d.didIgnoreGroupPushNotification(ignored, std::nullopt); });
    });
    m_session.answer(std::move(done), std::nullopt);
}

void Groups::changeGroupSubject(const QString& subject, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    if (auto refusal = refuseForMember(groupId, false)) {
        m_session.answer<MessagingGroup>(std::move(done), std::nullopt, refusal);
        return;
    }
    // The name is held in two places: the room's configuration, which fetchRoomInfo reads back,
    // and the subject line sent below. Only the configuration decides whether the change
    // succeeded.
    m_parts.rooms->configure(groupId, { { QStringLiteral("muc#roomconfig_roomname"), subject } },
        [this, groupId, subject, done = std::move(done)](const std::optional<MessagingError>& e) mutable {
            if (e) {
                if (done)
                    done(std::nullopt, e);
                return;
            }
            if (m_session.isUp()) {
                // The room's subject line too, so members present hear of it at once.
                xmpp_stanza_t* s = xmpp_message_new(m_session.ctx(), "groupchat",
                    utf8(m_parts.rooms->roomJid(groupId)).constData(), utf8(newStanzaId()).constData());
                addText(s, "subject", subject);
                m_session.send(s);
            }
            // The new name reaches the stored record and the delegates through this refresh, not
            // from the text passed in.
            refreshGroup(groupId, std::move(done));
        });
}

} // namespace platform::xmpp
