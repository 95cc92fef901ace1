#pragma once

#include "Models/Base/BaseInfo.h"

// The `status` of a quick consultation request, also the `status` of the accept answer.
struct QuickRequestStatus final {
    enum : int { Waiting = 0, Accepted = 1, InVideo = 2, Taken = 3, Cancelled = 4 };
    // The row's text of a status; none for a value the service does not define.
    static QString text(int status);
};

// A quick consultation request pushed to the doctor.
class OrderReceiveModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(OrderReceiveModel)
    Q_PROPERTY(QString order_id MEMBER order_id)
    Q_PROPERTY(qint64 doctor_id MEMBER doctor_id)
    Q_PROPERTY(qint64 user_id MEMBER user_id)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int sex MEMBER sex)
    Q_PROPERTY(int age MEMBER age)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString created_at MEMBER created_at)
public:
    QString order_id;
    qint64 doctor_id = 0;
    qint64 user_id = 0;
    int status = 0;
    QString name;
    int sex = 0;
    int age = 0;
    QString avatar;
    QString created_at;
};
