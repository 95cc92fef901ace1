#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/BaseInfo.h"
#include "Models/Orders/OrderDetailModel.h"
#include "Models/Orders/ReferralModel.h"

// One line of an order: the service bought. `type` is an OrderItemType and `status` an
// OrderItemStatus of that kind. `order_typeId` never comes from the service: the video and voice
// detail sets it to the OrderListState of the tab it was opened from.
class Order_item final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(Order_item)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString order_id MEMBER order_id)
    Q_PROPERTY(QString service_name MEMBER service_name)
    Q_PROPERTY(QString service_avatar MEMBER service_avatar)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(int clinic_id MEMBER clinic_id)
    Q_PROPERTY(int doctor_id MEMBER doctor_id)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(int type MEMBER type)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QString item_details MEMBER item_details)
    Q_PROPERTY(QString service_address MEMBER service_address)
    Q_PROPERTY(QString service_time MEMBER service_time)
    Q_PROPERTY(DoctorInfoModel doctor MEMBER doctor)
    Q_PROPERTY(ReferralModel referral MEMBER referral)
    Q_PROPERTY(OrderDetailModel appointment MEMBER appointment)
    Q_PROPERTY(qint64 order_typeId MEMBER order_typeId)
public:
    int id = 0;
    QString order_id;
    QString service_name;
    QString service_avatar;
    QString unit;
    int clinic_id = 0;
    int doctor_id = 0;
    double price = 0;
    int status = 0;
    int type = 0;
    QString created_at;
    QString item_details;
    QString service_address;
    QString service_time;
    DoctorInfoModel doctor;
    ReferralModel referral;
    OrderDetailModel appointment;
    qint64 order_typeId = 0;
};
