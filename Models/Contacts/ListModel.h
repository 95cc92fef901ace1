#pragma once

#include "Models/Base/BaseInfo.h"

// A fan of the doctor: a member who follows him. `id` is the member id a referral names; `verified`
// is 1 once the member's real name is verified.
class ListModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ListModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(int verified MEMBER verified)

public:
    int id = 0;
    QString realname;
    QString mobile;
    QString avatar;
    int verified = 0;
};
