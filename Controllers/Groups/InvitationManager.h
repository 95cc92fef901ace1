#pragma once

#include "Controllers/Groups/ApplyEntity.h"

#include <QList>
#include <QString>
#include <optional>

// The applications kept for each signed-in user, in the order they were added, in the user defaults
// under "InvitationManager/" followed by the login name. Called from the GUI thread only.
class InvitationManager final {
public:
    static InvitationManager& sharedInstance();

    void addInvitation(const ApplyEntity& entity, const QString& loginUser);
    // Removes the first stored application for the same group and receiver; an absent group id or
    // receiver matches nothing. The list is written back also when nothing was removed.
    void removeInvitation(const ApplyEntity& entity, const QString& loginUser);
    // The user's list as stored; none while nothing (or nothing readable) is stored.
    std::optional<QList<ApplyEntity>> applyEmtitiesWithloginUser(const QString& loginUser) const;

    // A bare login name would share the defaults with the app's own keys ("userToken"), so each list
    // lives under this prefix.
    static QString keyOf(const QString& loginUser);

private:
    InvitationManager() = default;
    void store(const QList<ApplyEntity>& list, const QString& loginUser);
};
