/*
 * Describes a clinic as plain data that generic code fills and writes back, with no parsing here.
 * Each Q_PROPERTY ties a name to the member below it, so the meta-object system can reach the
 * value without accessors; a member added without one stays out of the JSON.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// The clinic itself as nested in a doctor's membership row (ClinicModel::clinic).
class ClinicIdentyModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ClinicIdentyModel)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(qint64 enabled MEMBER enabled)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString latitude MEMBER latitude)
    Q_PROPERTY(QString longitude MEMBER longitude)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(qint64 physical MEMBER physical)
    Q_PROPERTY(QString project MEMBER project)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(qint64 verified MEMBER verified)
    Q_PROPERTY(QString verify_time MEMBER verify_time)
public:
    // Cleaning the texts of the enclosing ClinicModel does not reach into this nested record, so a
    // text reading "null" can remain here.
    QString address;
    QString avatar;
    QString city;
    QString country;
    QString descriptions;
    QString district;
    qint64 enabled = 0;
    qint64 id = 0;
    QString latitude;
    QString longitude;
    QString name;
    QString phone;
    qint64 physical = 0;
    QString project;
    QString province;
    qint64 verified = 0;
    QString verify_time;
};
