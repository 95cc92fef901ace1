#pragma once

#include "Models/Base/BaseInfo.h"

// One contact of the address book as the service matched it: `status` 0 not registered, 2 already a
// friend, anything else registered and not yet a friend. `realname` arrives percent-escaped.
class MobileAddessBookModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(MobileAddessBookModel)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(int status MEMBER status)
public:
    enum : int { NotRegistered = 0, Friend = 2 };
    QString realname;
    QString mobile;
    QString avatar;
    int status = 0;
};
