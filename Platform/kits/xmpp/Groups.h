#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"

#include <QHash>

namespace platform::xmpp {

// The user's groups: members-only (or open) rooms the kit remembers in the store, with their owner,
// members and bans read from the room, and what the owner or a member may do to them.
class Groups final {
public:
    Groups(Session& session, const Parts& parts);

    QList<MessagingGroup> groupList();
    QStringList ids() const { return m_groupOrder; }
    bool contains(const QString& groupId) const { return m_groups.contains(groupId); }
    bool isBlocked(const QString& groupId) const;
    // The store's list of groups (after log-in), or none.
    void loadGroups();
    void clear();
    void rememberGroup(const MessagingGroup& group);
    void forgetGroup(const QString& groupId, MessagingLeaveReason reason);
    void fetchRoomInfo(const QString& room, MessagingResult<MessagingGroup> done);
    // The room's record and lists, kept and told when the group is one of the user's.
    void refreshGroup(const QString& groupId, MessagingResult<MessagingGroup> done);
    // An invitation to a room, from the inviter or through the room.
    void takeInvitation(const QString& room, const QString& inviter, const QString& welcome);
    // The room's subject line changed.
    void takeSubject(const QString& room, const QString& subject);

    void fetchGroupInfo(const QString& groupId, bool includesOccupants, MessagingResult<MessagingGroup> done);
    void createGroup(const QString& subject, const QString& description, const QStringList& invitees,
        const QString& welcomeMessage, int style, MessagingResult<MessagingGroup> done);
    void addOccupants(const QStringList& usernames, const QString& groupId, const QString& welcomeMessage,
        MessagingResult<MessagingGroup> done);
    void removeOccupants(const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done);
    void blockOccupants(const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done);
    void unblockOccupants(const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done);
    void fetchGroupBans(const QString& groupId, MessagingResult<QStringList> done);
    void destroyGroup(const QString& groupId, MessagingDone done);
    void leaveGroup(const QString& groupId, MessagingDone done);
    void blockGroup(const QString& groupId, MessagingDone done);
    void unblockGroup(const QString& groupId, MessagingDone done);
    void ignoreGroupPushNotification(const QString& groupId, bool ignore, MessagingDone done);
    void changeGroupSubject(const QString& subject, const QString& groupId, MessagingResult<MessagingGroup> done);

private:
    void saveGroups();
    std::optional<MessagingError> refuseForMember(const QString& groupId, bool membersMayDo) const;
    void setAffiliations(const QStringList& usernames, const QString& groupId, const QString& affiliation,
        MessagingResult<MessagingGroup> done);

    Session& m_session;
    const Parts& m_parts;
    QHash<QString, MessagingGroup> m_groups;
    QStringList m_groupOrder;
};

} // namespace platform::xmpp
