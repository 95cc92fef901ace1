/*
 * Decides how a friend request looks to the signed-in account. Callers pass in the account's own
 * id, which is compared with `user_id`; the outcome selects the side whose name, picture and
 * contact data appear, and the wording of the button.
 */
#include "Models/Contacts/FriendRequestListModel.h"

#include "Models/Base/CurrentRole.h"
#include "Platform/DateFormat.h"

#include <QDateTime>

std::optional<qint64> FriendRequestListModel::currentOwnId()
{
    return CurrentRole::ownId();
}

bool FriendRequestListModel::isOwnRequest(std::optional<qint64> ownId) const
{
    // Without an own id no request counts as own, so the Sender side is shown and a waiting
    // request reads as one to accept.
    return ownId && *ownId == user_id;
}

FriendRequestListModel::Side FriendRequestListModel::shownSide(std::optional<qint64> ownId) const
{
    return isOwnRequest(ownId) ? Side::Receiver : Side::Sender;
}

QString FriendRequestListModel::shownRealname(std::optional<qint64> ownId) const
{
    return shown(ownId, [](const auto& side) { return side.realname; });
}

QString FriendRequestListModel::shownAvatar(std::optional<qint64> ownId) const
{
    return shown(ownId, [](const auto& side) { return side.avatar; });
}

QString FriendRequestListModel::shownMobile(std::optional<qint64> ownId) const
{
    return shown(ownId, [](const auto& side) { return side.mobile; });
}

QString FriendRequestListModel::shownEasemobusername(std::optional<qint64> ownId) const
{
    return shown(ownId, [](const auto& side) { return side.easemobusername; });
}

QString FriendRequestListModel::buttonText(std::optional<qint64> ownId) const
{
    // Every status other than Waiting gets this text.
    if (status != FriendRequestStatus::Waiting)
        return QStringLiteral("已添加");
    return isOwnRequest(ownId) ? QStringLiteral("等待验证") : QStringLiteral("接受");
}

bool FriendRequestListModel::isWaitingForMyAnswer(std::optional<qint64> ownId) const
{
    // True in just the case where buttonText offers to accept.
    return status == FriendRequestStatus::Waiting && !isOwnRequest(ownId);
}

qint64 FriendRequestListModel::createdAtMs() const
{
    const QDateTime at = platform::DateFormat::parse(created_at, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // An unreadable time becomes 0, the start of 1970, and so sorts as very old.
    return at.isValid() ? at.toMSecsSinceEpoch() : 0;
}
