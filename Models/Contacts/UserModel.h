/*
 * Carries the sender's details inside FriendRequestListModel, which shows them unless the request
 * is the signed-in user's own.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// The side that sent a friend request.
class UserModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(UserModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString easemobusername MEMBER easemobusername)
public:
    int id = 0;
    // Read through the same callable as TargetModel's members, so a rename here must be made there
    // too.
    QString realname;
    QString mobile;
    QString avatar;
    QString easemobusername;
};
