#pragma once

#include "Models/Base/BaseInfo.h"

// The roles of the signed-in account (`data` of the role judgement): `doctor` and `manager` are
// 1 when the account has the role; a missing key reads as 0.
class RoleJudgement final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(RoleJudgement)
    Q_PROPERTY(int doctor MEMBER doctor)
    Q_PROPERTY(int manager MEMBER manager)
    Q_PROPERTY(QString realname MEMBER realname)
public:
    int doctor = 0;
    int manager = 0;
    QString realname;
};
