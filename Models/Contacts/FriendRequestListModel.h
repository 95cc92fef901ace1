#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Contacts/TargetModel.h"
#include "Models/Contacts/UserModel.h"

#include <optional>

// The state of a friend request (`status`). A closed request is treated as settled, like an agreed one.
struct FriendRequestStatus final {
    enum : int { Waiting = 0, Agreed = 5, Closed = 10 };
};

// A friend request between two users: `user` sent it, `target` received it. How a row reads it depends
// on who is looking: the reading helpers take the signed-in user's own id (see currentOwnId()).
class FriendRequestListModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(FriendRequestListModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(int user_id MEMBER user_id)
    Q_PROPERTY(int target_id MEMBER target_id)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(QString remark MEMBER remark)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(UserModel user MEMBER user)
    Q_PROPERTY(TargetModel target MEMBER target)
public:
    int id = 0;
    int user_id = 0;
    int target_id = 0;
    int status = 0;
    QString remark;
    QString created_at;
    UserModel user;
    TargetModel target;
    enum class Side { Sender, Receiver };

    // The id of the signed-in role: `doctorId` while `personType` is "doctor", `managerId` while it is
    // "manager". A doctor who also runs a clinic has both ids stored, so the role decides, not which
    // id happens to be there. None when no role is signed in or its id is not a number.
    static std::optional<qint64> currentOwnId();

    bool isOwnRequest(std::optional<qint64> ownId) const;
    // The other side: the receiver for one's own requests, otherwise the sender.
    Side shownSide(std::optional<qint64> ownId) const;
    QString shownRealname(std::optional<qint64> ownId) const;
    QString shownAvatar(std::optional<qint64> ownId) const;
    QString shownMobile(std::optional<qint64> ownId) const;
    // The messaging user name a chat with the other side is opened on.
    QString shownEasemobusername(std::optional<qint64> ownId) const;

    // "等待验证" for one's own waiting request, "接受" for one waiting for one's answer, else "已添加".
    QString buttonText(std::optional<qint64> ownId) const;
    // Only "接受" is an action (white on green); the other texts are plain grey.
    bool isWaitingForMyAnswer(std::optional<qint64> ownId) const;
    bool opensChat() const { return status == FriendRequestStatus::Agreed; }

    // `created_at` ("yyyy-MM-dd HH:mm:ss", local time) in milliseconds since 1970; 0 when it does not read
    // as such a time, so such rows sort as the oldest.
    qint64 createdAtMs() const;

private:
    template <class Field> QString shown(std::optional<qint64> ownId, Field field) const
    {
        return shownSide(ownId) == Side::Receiver ? field(target) : field(user);
    }
};
