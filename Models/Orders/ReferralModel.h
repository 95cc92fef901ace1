/*
 * Puts the referred service, its time and place, the patient and the expert in one record, which
 * Order_item holds by value as `referral`.
 */
#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/BaseInfo.h"
#include "Models/Orders/PatientModel.h"

// The referral of a referral line: the patient who attends and, once assigned, the expert.
class ReferralModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ReferralModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString service_avatar MEMBER service_avatar)
    Q_PROPERTY(QString service_name MEMBER service_name)
    Q_PROPERTY(QString service_descriptions MEMBER service_descriptions)
    Q_PROPERTY(QString price MEMBER price)
    Q_PROPERTY(int target_doctor_id MEMBER target_doctor_id)
    Q_PROPERTY(int type MEMBER type)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(PatientModel patient MEMBER patient)
    Q_PROPERTY(DoctorInfoModel doctor MEMBER doctor)
public:
    int id = 0;
    QString service_avatar;
    QString service_name;
    QString service_descriptions;
    // Text, unlike the numeric prices of the line and its detail: a JSON number 99.5 arrives as
    // "99.5".
    QString price;
    // 0 until a value is filled in.
    int target_doctor_id = 0;
    int type = 0;
    QString time;
    QString country;
    QString province;
    QString city;
    QString district;
    QString address;
    PatientModel patient;
    // A null or missing object leaves this record at its defaults, so check that it is present
    // before using its fields.
    DoctorInfoModel doctor;
};
