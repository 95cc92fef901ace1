/*
 * Ties a referral to its clinic, doctor and service by numeric ids, and to its order by a text id.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// One referral the doctor made through his referral service; `order_id` is its order.
class ReferralHistoryModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ReferralHistoryModel)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(qint64 clinic_id MEMBER clinic_id)
    Q_PROPERTY(qint64 doctor_id MEMBER doctor_id)
    Q_PROPERTY(qint64 service_id MEMBER service_id)
    Q_PROPERTY(QString order_id MEMBER order_id)
    Q_PROPERTY(QString created_at MEMBER created_at)

public:
    qint64 id = 0;
    QString content;
    qint64 clinic_id = 0;
    qint64 doctor_id = 0;
    qint64 service_id = 0;
    // Text like OrderModel's `id`, so the two compare directly; a numeric JSON id becomes its
    // digits.
    QString order_id;
    QString created_at;
};
