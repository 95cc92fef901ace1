/*
 * Gathers the fields of both appointments and calls in one record, which Order_item carries by
 * value as `appointment`. RecordMapper builds each nested record from its own JSON object and then
 * writes it here whole; a null or missing object leaves the default record. On the way back,
 * toJson leaves out nested records that are not marked present.
 */
#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/BaseInfo.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Consultation/PatientMod.h"
#include "Models/Consultation/Tenant.h"
#include "Models/Orders/AdviceModel.h"
#include "Models/Orders/CommentsModel.h"
#include "Models/Orders/MemberModel.h"
#include "Models/Orders/PatientModel.h"

// The detail of an order line: the appointment, or the video or voice consultation. The service's
// key `doctor_servcie_id` is spelt so; `talk_time` is the call's length in seconds as digits.
class OrderDetailModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(OrderDetailModel)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString start_time MEMBER start_time)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(ClinicModel clinic MEMBER clinic)
    Q_PROPERTY(DoctorInfoModel doctor MEMBER doctor)
    Q_PROPERTY(qint64 clinic_id MEMBER clinic_id)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(qint64 doctor_id MEMBER doctor_id)
    Q_PROPERTY(qint64 doctor_servcie_id MEMBER doctor_servcie_id)
    Q_PROPERTY(QString images MEMBER images)
    Q_PROPERTY(QString latitude MEMBER latitude)
    Q_PROPERTY(QString longitude MEMBER longitude)
    Q_PROPERTY(MemberModel member MEMBER member)
    Q_PROPERTY(qint64 order_id MEMBER order_id)
    Q_PROPERTY(qint64 price MEMBER price)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(qint64 service_id MEMBER service_id)
    Q_PROPERTY(QString end_time MEMBER end_time)
    Q_PROPERTY(QString times MEMBER times)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(QString updated_at MEMBER updated_at)
    Q_PROPERTY(QString service_avatar MEMBER service_avatar)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(PatientModel patients MEMBER patients)
    Q_PROPERTY(AdviceModel advice MEMBER advice)
    Q_PROPERTY(CommentsModel comments MEMBER comments)
    Q_PROPERTY(QString talk_time MEMBER talk_time)
    Q_PROPERTY(QString request_token MEMBER request_token)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(int tenant_id MEMBER tenant_id)
    Q_PROPERTY(Tenant tenant MEMBER tenant)
    Q_PROPERTY(PatientMod patient MEMBER patient)
public:
    QString address;
    QString start_time;
    QString city;
    ClinicModel clinic;
    DoctorInfoModel doctor;
    qint64 clinic_id = 0;
    QString created_at;
    QString descriptions;
    QString district;
    qint64 doctor_id = 0;
    // The spelling is the JSON key itself; correcting it here alone would leave the field
    // unfilled.
    qint64 doctor_servcie_id = 0;
    QString images;
    QString latitude;
    QString longitude;
    MemberModel member;
    // A number here, while OrderModel and Order_item keep the order's id as text, so comparing
    // them needs a conversion.
    qint64 order_id = 0;
    // Whole numbers only, unlike the double `price` of Order_item: 19.5 fits there but not here.
    qint64 price = 0;
    QString province;
    qint64 service_id = 0;
    QString end_time;
    QString times;
    qint64 type = 0;
    QString updated_at;
    QString service_avatar;
    QString unit;
    // A single record despite the plural key; RecordMapper ignores an array sent under it. It is
    // also separate from `patient` below, which has another type and key.
    PatientModel patients;
    AdviceModel advice;
    CommentsModel comments;
    // Convert before calculating: a JSON number 75 arrives as the text "75", and a missing value
    // gives no digits at all.
    QString talk_time;
    QString request_token;
    int id = 0;
    int tenant_id = 0;
    Tenant tenant;
    PatientMod patient;
};
