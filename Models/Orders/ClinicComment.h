/*
 * Carries a clinic's rating and text as plain values, held inside OrderModel as `clinic_comment`.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// The member's review of the clinic of an appointment order.
class ClinicComment final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ClinicComment)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString order_id MEMBER order_id)
    Q_PROPERTY(int clinic_id MEMBER clinic_id)
    Q_PROPERTY(int star MEMBER star)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(int user_id MEMBER user_id)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QString updated_at MEMBER updated_at)
public:
    // Each field needs its Q_PROPERTY under the JSON key's exact name, since RecordMapper finds
    // fields by property.
    int id = 0;
    QString order_id;
    int clinic_id = 0;
    // Stays 0 when the key is missing or null.
    int star = 0;
    QString content;
    int user_id = 0;
    QString created_at;
    QString updated_at;
};
