#pragma once

#include "Models/BaseInfo.h"

// A partner cooperation row: a service of another doctor that this account shares in.
class CooperationDivideModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(CooperationDivideModel)
    Q_PROPERTY(int publish MEMBER publish)
    Q_PROPERTY(QString clinic_name MEMBER clinic_name)
    Q_PROPERTY(QString doctor_name MEMBER doctor_name)
    Q_PROPERTY(QString service_avatar MEMBER service_avatar)
    Q_PROPERTY(QString service_name MEMBER service_name)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(qint64 service_id MEMBER service_id)

public:
    int publish = 0;
    QString clinic_name;
    QString doctor_name;
    QString service_avatar;
    QString service_name;
    double price = 0;
    qint64 service_id = 0;
};
