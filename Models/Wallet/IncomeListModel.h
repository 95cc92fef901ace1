#pragma once

#include "Models/Base/BaseInfo.h"

// What a wallet record is, by its `type`: kinds 0, 5 and any other value are labelled by the server's
// `remark` and open nothing.
enum class IncomeRecordType : int { Divide = 1, Consumption = 2, TopUp = 3, Withdrawal = 4 };

// The state of a withdrawal (a top-up uses 20 for success and 10 for failure).
enum class WithdrawalState : int { Review = 5, Refused = 10, Approved = 15, PaidOut = 20 };

// One wallet record: a profit share, a consumption or refund, a top-up or a withdrawal. `minus` is the
// sign of `money`; `other_id` keys the record's detail.
class IncomeListModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(IncomeListModel)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(qint64 member_id MEMBER member_id)
    Q_PROPERTY(QString remark MEMBER remark)
    Q_PROPERTY(double money MEMBER money)
    Q_PROPERTY(int type MEMBER type)
    Q_PROPERTY(QString minus MEMBER minus)
    Q_PROPERTY(int state MEMBER state)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QString user_name MEMBER user_name)
    Q_PROPERTY(qint64 mention_id MEMBER mention_id)
    Q_PROPERTY(QString other_id MEMBER other_id)
    Q_PROPERTY(int service_type MEMBER service_type)

public:
    qint64 id = 0;
    qint64 member_id = 0;
    QString remark;
    double money = 0;
    int type = 0;
    QString minus;
    int state = 0;
    QString created_at;
    QString user_name;
    qint64 mention_id = 0;
    QString other_id;
    int service_type = 0;
};
