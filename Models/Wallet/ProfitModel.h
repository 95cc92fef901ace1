#pragma once

#include "Models/Base/BaseInfo.h"

// One income line: a profit share paid out (`status` "1") or a refund (any other status).
class ProfitModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ProfitModel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString order_id MEMBER order_id)
    Q_PROPERTY(QString service_name MEMBER service_name)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QString user_name MEMBER user_name)
    Q_PROPERTY(int type MEMBER type)

public:
    QString id;
    QString order_id;
    QString service_name;
    double price = 0;
    double amount = 0;
    QString status;
    QString created_at;
    QString user_name;
    int type = 0;
};
