/*
 * Plain data that the record mapper fills by property name, so the names must match the JSON keys.
 * Keys the answer lacks leave the defaults below unless the record is cleaned.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// The member account that placed an order. `sex` is a text ("1" male, "0" female); `birthday`
// reads "yyyy/MM/dd HH:mm:ss".
class UserInfoModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(UserInfoModel)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString easemobusername MEMBER easemobusername)
    Q_PROPERTY(QString birthday MEMBER birthday)
    Q_PROPERTY(QString device_id MEMBER device_id)
    Q_PROPERTY(QString height MEMBER height)
    Q_PROPERTY(QString idnumber MEMBER idnumber)
    Q_PROPERTY(QString nickname MEMBER nickname)
    Q_PROPERTY(QString sex MEMBER sex)
    Q_PROPERTY(int verified MEMBER verified)
public:
    QString avatar;
    QString mobile;
    QString realname;
    QString username;
    QString easemobusername;
    QString birthday;
    QString device_id;
    // A JSON number becomes its decimal text, so 170 and "170" both give "170".
    QString height;
    QString idnumber;
    QString nickname;
    // A JSON 1 or true also becomes "1", so comparing with the text covers all three.
    QString sex;
    int verified = 0;
};
