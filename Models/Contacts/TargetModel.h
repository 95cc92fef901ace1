/*
 * Carries the receiver's details inside FriendRequestListModel, whose `shown` reads either this
 * record or UserModel.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// The side that received a friend request.
class TargetModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(TargetModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString easemobusername MEMBER easemobusername)
public:
    int id = 0;
    // One `field` callable must accept both records, so members it reads need matching names in
    // UserModel.
    QString realname;
    QString mobile;
    QString avatar;
    QString easemobusername;
};
