/*
 * Plain data, filled and written through its properties: their names are the JSON keys, so
 * renaming one changes both what is read from an answer and what an archive holds. A member
 * without a Q_PROPERTY would be neither filled nor stored.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// A manager of cloud clinics. `easemobpassword` is kept in the keychain, not in the defaults,
// when the record is stored as the signed-in user.
class ManagerinfoModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ManagerinfoModel)
    Q_PROPERTY(double balance MEMBER balance)
    Q_PROPERTY(QString idnumber MEMBER idnumber)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString birthday MEMBER birthday)
    Q_PROPERTY(QString device_id MEMBER device_id)
    Q_PROPERTY(QString height MEMBER height)
    Q_PROPERTY(QString nickname MEMBER nickname)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString sex MEMBER sex)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString easemobusername MEMBER easemobusername)
    Q_PROPERTY(QString easemobpassword MEMBER easemobpassword)
    Q_PROPERTY(QString link MEMBER link)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(int change_avatar MEMBER change_avatar)
    Q_PROPERTY(int informationcount MEMBER informationcount)
    Q_PROPERTY(QString last_login MEMBER last_login)
public:
    // A text such as "12.50" is read as 12.5; a value that is no finite number gives 0.
    double balance = 0;
    QString idnumber;
    QString avatar;
    QString birthday;
    QString device_id;
    QString height;
    QString nickname;
    QString realname;
    QString sex;
    QString mobile;
    QString easemobusername;
    // An ordinary property, so toJson() and archive() write it too; the separation happens where
    // the record is stored.
    QString easemobpassword;
    QString link;
    // Read as a 32-bit integer: 3000000000 is out of range and gives 0, the same as a missing id.
    int id = 0;
    int change_avatar = 0;
    int informationcount = 0;
    QString last_login;
};
