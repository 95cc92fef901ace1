/*
 * Holds the member's data as it arrives, mostly as text, for the order detail and message records
 * that embed it by value.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// The member's record inside an order's detail or message; carried, not shown.
class MemberModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(MemberModel)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString birthday MEMBER birthday)
    Q_PROPERTY(QString device_id MEMBER device_id)
    Q_PROPERTY(QString height MEMBER height)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString idnumber MEMBER idnumber)
    Q_PROPERTY(QString nickname MEMBER nickname)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString sex MEMBER sex)
    Q_PROPERTY(int verified MEMBER verified)
public:
    QString avatar;
    QString birthday;
    QString device_id;
    // Text here but an int in PatientModel; RecordMapper turns a JSON number 170 into "170".
    QString height;
    int id = 0;
    // The key has no underscore, unlike `id_number` of PatientModel.
    QString idnumber;
    QString nickname;
    QString realname;
    QString sex;
    int verified = 0;
};
