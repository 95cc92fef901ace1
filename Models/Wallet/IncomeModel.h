#pragma once

#include "Models/Base/BaseInfo.h"

// One income record of the referral service. `minus` is the sign the server puts before `money`:
// only "+" adds to the income; `type` 0 marks an amount shown in red.
class IncomeModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(IncomeModel)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString remark MEMBER remark)
    Q_PROPERTY(double money MEMBER money)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(QString minus MEMBER minus)
    Q_PROPERTY(qint64 state MEMBER state)
    Q_PROPERTY(QString created_at MEMBER created_at)

public:
    qint64 id = 0;
    QString remark;
    double money = 0;
    qint64 type = 0;
    QString minus;
    qint64 state = 0;
    QString created_at;
};
